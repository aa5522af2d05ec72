#include <QCoreApplication>
#include <QTest>

#include "dialogtemplate.h"
#include "resourcestrings.h"
#include "translations.h"
#include "uitestmain.h"

namespace {

QString TemplateText(int templateId, int index)
{
    const std::optional<CDialogTemplate> dialogTemplate = CDialogTemplate::Load(templateId);
    return dialogTemplate ? dialogTemplate->m_controls.value(index).m_strText : QString();
}

// Whether german is a translation of english: an empty text stays empty, and
// a few words are the same in German.
bool Translated(const QString &english, const QString &german)
{
    static const QStringList same = {QStringLiteral("OK"), QStringLiteral("Kestavon Setup"),
                                     QStringLiteral("Dialog")};
    if (english.isEmpty() || same.contains(english))
        return german == english;
    return !german.isEmpty() && german != english;
}

} // namespace

// The catalogues the tool installs for the user's language: its own texts,
// the templates' and Qt's, all in one language or all in English.
class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { CTranslations::Remove(); }

    void catalogues_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("spoken");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("aboutMenu");
        QTest::addColumn<QString>("qtCancel");
        const QString german = QStringLiteral("Gerätenamen ändern");
        const QString english = QStringLiteral("Change Device Name");
        QTest::newRow("German") << "de_DE" << true << german << "Ü&ber Kestavon Setup..."
                                << "Abbrechen";
        QTest::newRow("German of another country")
            << "de_AT" << true << german << "Ü&ber Kestavon Setup..."
            << "Abbrechen";
        QTest::newRow("English") << "en_US" << false << english << "&About Kestavon Setup..."
                                 << "Cancel";
        // Qt speaks French, the tool does not: Qt's texts stay English with
        // the tool's.
        QTest::newRow("a language the tool does not speak")
            << "fr_FR" << false << english << "&About Kestavon Setup..."
            << "Cancel";
    }

    void catalogues()
    {
        QFETCH(QString, locale);
        QFETCH(bool, spoken);
        QCOMPARE(CTranslations::Install(QLocale(locale)), spoken);
        QTEST(TemplateText(130, 1), "title");
        QTEST(CResourceStrings::Load(CResourceStrings::IDS_ABOUTBOX), "aboutMenu");
        QTEST(QCoreApplication::translate("QPlatformTheme", "Cancel"), "qtCancel");
    }

    void removeReturnsToEnglish()
    {
        QVERIFY(CTranslations::Install(QLocale(QStringLiteral("de_DE"))));
        CTranslations::Remove();
        QCOMPARE(TemplateText(130, 1), QStringLiteral("Change Device Name"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }

    void everyTemplateTextIsTranslated_data()
    {
        QTest::addColumn<int>("templateId");
        for (int id : {100, 102, 130, 131, 132, 133, 134, 135})
            QTest::addRow("%d", id) << id;
    }

    // The catalogue covers every text a template has: a text the list of
    // template texts missed would show in English in a German window.
    void everyTemplateTextIsTranslated()
    {
        QFETCH(int, templateId);
        const std::optional<CDialogTemplate> english = CDialogTemplate::Load(templateId);
        QVERIFY(CTranslations::Install(QLocale(QStringLiteral("de_DE"))));
        const std::optional<CDialogTemplate> german = CDialogTemplate::Load(templateId);
        QVERIFY(english && german);
        QVERIFY2(Translated(english->m_strCaption, german->m_strCaption),
                 qPrintable(english->m_strCaption));
        for (qsizetype i = 0; i < english->m_controls.size(); ++i) {
            const QString text = english->m_controls[i].m_strText;
            QVERIFY2(Translated(text, german->m_controls[i].m_strText), qPrintable(text));
        }
    }
};

KESTAVON_UI_TEST_MAIN(TestLanguage)
#include "tst_language.moc"
