/*
 * Exercises CMessageBox::Show in two ways. While a CMessageBoxRecorder lives, Show returns the
 * answer the recorder was built with and logs each request, so the test reads back caption, text,
 * buttons and icon without a window. Without one a real QMessageBox appears; a zero-delay timer
 * reads its settings while it is modal and presses Enter to close it. Both paths expect the
 * caption tst_messagebox.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "messagebox.h"
#include "messageboxrecorder.h"
#include "uitestmain.h"

// The one way the tool shows a message box, and the way tests answer it.
class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void iconFollowsTheButtons_data();
    void iconFollowsTheButtons();
    void realBoxIsModalWithTheProgramsNameAsCaption_data();
    void realBoxIsModalWithTheProgramsNameAsCaption();
};

void TestMessageBox::iconFollowsTheButtons_data()
{
    // Icon and answer are ints so a row can hold any QMessageBox enum; the test casts them back
    // before use.
    QTest::addColumn<CMessageBox::EButtons>("buttons");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("answer");
    QTest::newRow("OK: warning") << CMessageBox::EButtons::Ok << int(QMessageBox::Warning)
                                 << int(QMessageBox::Ok);
    QTest::newRow("Yes/No: question")
        << CMessageBox::EButtons::YesNo << int(QMessageBox::Question) << int(QMessageBox::No);
    // Each row expects a different answer, so a Show that returned a fixed button instead of the
    // recorder's answer fails a row.
    QTest::newRow("Yes/No, default No: question")
        << CMessageBox::EButtons::YesNoDefaultNo << int(QMessageBox::Question)
        << int(QMessageBox::Yes);
}

void TestMessageBox::iconFollowsTheButtons()
{
    QFETCH(CMessageBox::EButtons, buttons);
    QFETCH(int, icon);
    QFETCH(int, answer);
    // The recorder must exist before Show is called; the checks below read the one request it
    // logged.
    CMessageBoxRecorder recorder(static_cast<QMessageBox::StandardButton>(answer));
    QCOMPARE(int(CMessageBox::Show(QStringLiteral("text"), buttons)), answer);
    QCOMPARE(recorder.Requests().size(), 1);
    QCOMPARE(recorder.Requests().first().m_strCaption, QStringLiteral("tst_messagebox"));
    QCOMPARE(recorder.Requests().first().m_strText, QStringLiteral("text"));
    QCOMPARE(recorder.Requests().first().m_buttons, buttons);
    QCOMPARE(int(recorder.Requests().first().m_icon), icon);

    // A caller may name another icon.
    CMessageBox::Show(QStringLiteral("info"), buttons, QMessageBox::Information);
    // last(), because this second call appends another request after the first.
    QCOMPARE(recorder.Requests().last().m_icon, QMessageBox::Information);
}

void TestMessageBox::realBoxIsModalWithTheProgramsNameAsCaption_data()
{
    QTest::addColumn<CMessageBox::EButtons>("buttons");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("standardButtons");
    QTest::addColumn<int>("defaultButton");
    QTest::newRow("OK") << CMessageBox::EButtons::Ok << int(QMessageBox::Warning)
                        << int(QMessageBox::Ok) << int(QMessageBox::Ok);
    QTest::newRow("Yes/No") << CMessageBox::EButtons::YesNo << int(QMessageBox::Question)
                            << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::Yes);
    QTest::newRow("Yes/No, default No")
        << CMessageBox::EButtons::YesNoDefaultNo << int(QMessageBox::Question)
        << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::No);
}

void TestMessageBox::realBoxIsModalWithTheProgramsNameAsCaption()
{
    QFETCH(CMessageBox::EButtons, buttons);
    QFETCH(int, icon);
    QFETCH(int, standardButtons);
    QFETCH(int, defaultButton);
    QString caption;
    QString text;
    int shownIcon = -1;
    int shownButtons = -1;
    int shownDefault = -1;
    Qt::WindowModality modality = Qt::NonModal;
    // A zero-delay timer fires only once Show's modal loop runs, so the box is then the active
    // modal widget; if none is found, every shown value keeps its -1 or NonModal start and the
    // comparisons fail.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        caption = box->windowTitle();
        text = box->text();
        shownIcon = box->icon();
        shownButtons = int(box->standardButtons());
        if (box->defaultButton())
            shownDefault = int(box->standardButton(box->defaultButton()));
        modality = box->windowModality();
        // Enter presses the default button.
        QTest::keyClick(box, Qt::Key_Return);
    });
    const QMessageBox::StandardButton answer =
        CMessageBox::Show(QStringLiteral("<b>not markup</b>"), buttons);
    QCOMPARE(caption, QStringLiteral("tst_messagebox"));
    QCOMPARE(text, QStringLiteral("<b>not markup</b>"));
    QCOMPARE(shownIcon, icon);
    QCOMPARE(shownButtons, standardButtons);
    QCOMPARE(shownDefault, defaultButton);
    QCOMPARE(modality, Qt::ApplicationModal);
    // Enter pressed the default, so Show's answer must equal the default column: Ok, Yes or No.
    QCOMPARE(int(answer), defaultButton);
}

KESTAVON_UI_TEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
