/*
 * Sends every message box through Show, which builds a request with the program's name as caption
 * and an icon chosen from the buttons. When an interceptor is installed, Show hands it the request
 * and returns its answer. Otherwise it runs an application-modal QMessageBox over the active modal
 * widget, or else the active window. The interceptor sits in a function-local static, so
 * SetInterceptor and every later Show share it.
 */
#include "messagebox.h"

#include <QApplication>
#include <QFileInfo>

QMessageBox::StandardButton CMessageBox::Show(const QString &text, EButtons buttons,
                                              std::optional<QMessageBox::Icon> icon)
{
    SRequest request;
    request.m_strCaption = Caption();
    request.m_strText = text;
    request.m_buttons = buttons;
    request.m_icon =
        icon.value_or(buttons == EButtons::Ok ? QMessageBox::Warning : QMessageBox::Question);
    // The interceptor answers before any widget is created, so no box appears while one is
    // installed.
    if (const Interceptor &interceptor = CurrentInterceptor())
        return interceptor(request);

    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    const QMessageBox::StandardButtons standardButtons =
        buttons == EButtons::Ok ? QMessageBox::Ok : (QMessageBox::Yes | QMessageBox::No);
    QMessageBox box(request.m_icon, request.m_strCaption, request.m_strText, standardButtons,
                    parent);
    box.setDefaultButton(DefaultButton(buttons));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton CMessageBox::DefaultButton(EButtons buttons)
{
    switch (buttons) {
    case EButtons::Ok:
        return QMessageBox::Ok;
    case EButtons::YesNo:
        return QMessageBox::Yes;
    case EButtons::YesNoDefaultNo:
        return QMessageBox::No;
    }
    // Reached only for a value outside the three enumerators; it falls back to Ok.
    return QMessageBox::Ok;
}

void CMessageBox::SetInterceptor(Interceptor interceptor)
{
    CurrentInterceptor() = std::move(interceptor);
}

QString CMessageBox::Caption()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

CMessageBox::Interceptor &CMessageBox::CurrentInterceptor()
{
    static Interceptor interceptor;
    return interceptor;
}
