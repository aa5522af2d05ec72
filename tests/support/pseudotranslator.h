#pragma once

#include <QTranslator>

// A translation for tests that makes every text longer than English, as
// most languages are: each line gets a tail of accented filler words, so the
// text runs to at least LENGTH_PERCENT percent of its English length. The
// English part stays as it is, placeholders (%1, %n) and '&' letters
// included, so the tool still fills in and underlines what it did.
class CPseudoTranslator : public QTranslator
{
public:
    static constexpr int LENGTH_PERCENT = 140;

    using QTranslator::QTranslator;

    static QString Lengthen(const QString &text);

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override;
};
