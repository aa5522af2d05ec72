#pragma once

#include <QLabel>

// A label whose text marks a problem or a passed check by its colour as well
// as its words: a deep red or green on a light window, a light one on a dark
// window, whichever reads better against the window the palette gives, and
// chosen again whenever the palette changes (the desktop's theme switched).
class CSignalLabel : public QLabel
{
public:
    enum class ESignal
    {
        Problem,
        Ok
    };

    explicit CSignalLabel(ESignal signal, QWidget *parent = nullptr);

    // The colour for signal on a window of this palette.
    static QColor Colour(ESignal signal, const QPalette &palette);

protected:
    void changeEvent(QEvent *event) override;

private:
    void TakeColour();

    ESignal m_eSignal;
};
