// The small option pages (formats, general, report logo, misc, grid,
// project tracking), each in a real frame, driven as a user would.
#include "CBitmapSlider.h"
#include "CConfiguration.h"
#include "CFormattedSpin.h"
#include "CLanguageSelector.h"
#include "COptForecast.h"
#include "COptFormat.h"
#include "COptGeneral.h"
#include "COptLogo.h"
#include "COptMisc.h"
#include "COptMouse.h"
#include "COptionsContext.h"
#include "COptionsDialog.h"
#include "CPrefsDialog.h"
#include "CTransparentImage.h"
#include "Clock.h"
#include "LanguageFixture.h"
#include "MessageBoxAnswers.h"
#include "MessageBoxParams.h"
#include "OptionPageTools.h"
#include "QStringPrinter.h"
#include "RememberedMessageBox.h"
#include "Settings.h"
#include "TestFolders.h"
#include "Texts.h"
#include "TranslateWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Tests for the small option pages, each built on a shared COptionsContext and placed in a
// CPrefsDialog frame, then driven with QTest as a user would. SetUp loads the configuration from
// the stored settings and points the context's postChange and applyBigIcons callbacks at two
// vectors, so a test can check what a page announced without a running application. After clicking
// OK or Cancel, a test checks three things: the CConfiguration fields, the recorded calls, and the
// values written under the "Config" group of Platform::Settings. TearDown puts back the global
// translator, text provider and clock that tests replace.
class OptionPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Loading from the stored settings means each page starts from what is already saved, so
        // tests can tell a written value from an untouched one.
        Platform::Settings settings;
        config.Load(settings);
        context.postChange = [this](int kind) { posted.push_back(kind); };
        context.applyBigIcons = [this](bool big) { bigIcons.push_back(big); };
        // Pages are translated by dialog id as they are built, which is how the language test sees
        // a page take the newly chosen language's texts.
        CPrefsDialog::SetTranslator([](QWidget *window, int dialogId) { TranslateDialog(window, dialogId); });
    }
    void TearDown() override
    {
        // These hooks are global; without resetting them the next test would inherit a fixed
        // clock, a custom text provider or a translator.
        CPrefsDialog::SetTranslator({});
        Platform::Texts::setProvider({});
        Platform::Clock::reset();
    }

    // Opens the frame on the pages given, the first one shown.
    void open(std::initializer_list<CPrefsSubDlg *> pages)
    {
        // Every page gets the same caption, because these tests find pages by object and never by
        // caption.
        for (CPrefsSubDlg *page : pages)
            frame.AddPage(page, 0, QStringLiteral("page"));
        // Only the first page is shown here; another page is built only when ShowPage reaches it,
        // as the language test checks with IsCreated.
        frame.show();
    }
    void ok() { QTest::mouseClick(frame.OkButton(), Qt::LeftButton); }
    void cancel() { QTest::mouseClick(frame.CancelButton(), Qt::LeftButton); }

    // Pages name each control with its decimal id. EXPECT rather than ASSERT lets this helper
    // return a value, and a missing control is reported with its id.
    template<typename W>
    static W *control(QWidget *page, int id)
    {
        W *w = page->findChild<W *>(QString::number(id));
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    // A picture of 8 by 4 pixels written by Qt in `format` under `name`.
    static QString pictureFile(const QString &name, const char *format)
    {
        // The picture is written by Qt in the named format, so its bytes match that format
        // whatever the file extension is; the BMP saved as "bmp.jpg" depends on this.
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = TestFolders::file(name);
        EXPECT_TRUE(image.save(path, format)) << format;
        return path;
    }
    // The default of -99 is only a value no option stores; has() is the real test for whether a
    // key was written.
    static int stored(QStringView section, QStringView name)
    {
        Platform::Settings settings;
        return settings.getInt(u"Config", section, name, -99);
    }
    static bool has(QStringView section, QStringView name)
    {
        Platform::Settings settings;
        return settings.contains(u"Config", section, name);
    }

    // config is declared before context because context is built with a reference to it, and
    // members are constructed in declaration order.
    CConfiguration config;
    COptionsContext context{config};
    std::vector<int> posted;
    std::vector<bool> bigIcons;
    // Message boxes raised during a test are answered from this queue; AskedBoxes records each box
    // that was shown.
    MessageBoxAnswers answers;
    CPrefsDialog frame;
};

} // namespace

TEST_F(OptionPagesTest, FormatsAreStoredAndAnnouncedOnlyWhenOneChanged)
{
    // The clock is fixed so the date example computed below uses the same "now" as the page.
    Platform::Clock::setFixedNow(QDateTime(QDate(2024, 3, 5), QTime(12, 0)).toSecsSinceEpoch());
    COptFormat page(context);
    open({&page});
    auto *duration = control<QComboBox>(&page, COptFormat::DurationCombo);
    auto *date = control<QComboBox>(&page, COptFormat::DateCombo);
    EXPECT_EQ(duration->count(), 3);
    EXPECT_EQ(control<QLabel>(&page, COptFormat::DurationExample)->text(), QStringLiteral("Exemple\u00A0: 2:42"));
    EXPECT_EQ(date->currentIndex(), 1); // long dates by default

    // OK without a change writes nothing and tells nobody.
    ok();
    // Clicking OK with nothing changed neither posts a change nor writes any format key.
    EXPECT_TRUE(posted.empty());
    EXPECT_FALSE(has(u"Format", u"Date"));
    EXPECT_FALSE(has(u"Format", u"Duree"));

    // A changed date form writes the three values and tells the tray once.
    COptFormat again(context);
    // The first frame closed on OK, so a fresh page in a fresh frame is needed for the second
    // round.
    CPrefsDialog second;
    second.AddPage(&again, 0, QStringLiteral("page"));
    second.show();
    auto *date2 = control<QComboBox>(&again, COptFormat::DateCombo);
    date2->setFocus();
    // Key_Up moves from index 1, the long form, to index 0. The example label follows at once,
    // built from FormatDate(now, false).
    QTest::keyClick(date2, Qt::Key_Up);
    EXPECT_EQ(date2->currentIndex(), 0);
    EXPECT_EQ(control<QLabel>(&again, COptFormat::DateExample)->text(),
              QStringLiteral("Exemple\u00A0: ") + config.FormatDate(Platform::Clock::now(), false));
    QTest::mouseClick(second.OkButton(), Qt::LeftButton);
    // A single post of kind 4 is made, even though three keys are written.
    EXPECT_EQ(posted, std::vector<int>{4});
    EXPECT_EQ(stored(u"Format", u"Date"), 0);
    // Duree and its pattern sDuree are stored although only the date changed: a change to any
    // format writes all of them.
    EXPECT_EQ(stored(u"Format", u"Duree"), 0);
    Platform::Settings settings;
    EXPECT_EQ(settings.getString(u"Config", u"Format", u"sDuree"), QStringLiteral("%1!d!:%2!02d!"));
    EXPECT_FALSE(config.longDates);
}

TEST_F(OptionPagesTest, ADurationTextWithoutItsPatternOffersNoEntryAndTheOthersKeepTheirNumber)
{
    // Only text 212 has a value and every other id yields an empty string, so the other duration
    // entries lose their text.
    Platform::Texts::setProvider([](int id) {
        return id == 212 ? QStringLiteral("heures et minutes") : QString();
    });
    COptFormat page(context);
    open({&page});
    auto *duration = control<QComboBox>(&page, COptFormat::DurationCombo);
    // The entry with no text is left out, and the remaining two keep their codes 0 and 2 as item
    // data. Pressing Down from row 0 lands on row 1, which stores code 2 and not 1.
    ASSERT_EQ(duration->count(), 2);
    EXPECT_EQ(duration->itemData(0).toInt(), 0);
    EXPECT_EQ(duration->itemData(1).toInt(), 2);
    duration->setFocus();
    QTest::keyClick(duration, Qt::Key_Down);
    EXPECT_EQ(control<QLabel>(&page, COptFormat::DurationExample)->text(), QStringLiteral("Exemple\u00A0: 2 h 42 min"));
    ok();
    EXPECT_EQ(config.durationCode, 2);
    EXPECT_EQ(config.durationPattern, QStringLiteral("%1!d! h %2!02d! min"));
    EXPECT_EQ(stored(u"Format", u"Duree"), 2);
    EXPECT_EQ(posted, std::vector<int>{4});
}

TEST_F(OptionPagesTest, ALanguageChosenHoldsAtOnceSurvivesCancelAndTranslatesTheBuiltPagesOnly)
{
    const QString folder = LanguageFixture::programFolder();
    LanguageFixture english = LanguageFixture::Language(1033);
    // The English file holds two dialog texts, keyed by dialog and control id, plus author infos
    // that the credits box shows.
    english.dialogs = {{520, 1458, QStringLiteral("Snap tasks to the grid")}, {493, 1370, QStringLiteral("Big icons")}};
    english.infos = {{QStringLiteral("AuthorName"), QStringLiteral("Jo Translator")},
                     {QStringLiteral("AuthorEmail"), QStringLiteral("jo@example.org")}};
    english.write(folder, QStringLiteral("Enu"));
    CLanguageSelector languages(folder + QStringLiteral("Zarvo"));
    std::vector<int> languagePosts;
    languages.SetChangePoster([&](int kind) { languagePosts.push_back(kind); });
    // French (1036) is the current language before the page opens, and it has no credits.
    languages.SetLanguage(1036);
    ASSERT_TRUE(languages.ScanLanguages());
    CLanguageSelector::SetApplication(&languages);
    context.languages = &languages;
    int applicationTranslations = 0;
    context.retranslateApplication = [&] { ++applicationTranslations; };

    COptGeneral general(context);
    COptMouse mouse(context);
    COptMisc misc(context);
    open({&general, &mouse, &misc});
    // Showing page 1 builds the mouse page; the misc page is never shown, so it stays unbuilt.
    frame.ShowPage(1);
    frame.ShowPage(0);
    // French has no credits.
    EXPECT_TRUE(control<QGroupBox>(&general, COptGeneral::CreditsGroup)->isHidden());

    auto *combo = control<QComboBox>(&general, COptGeneral::LanguageCombo);
    ASSERT_EQ(combo->count(), 2);
    combo->setFocus();
    // The language changes the moment the combo moves, without waiting for OK: the poster gets
    // kind 2 and the application is retranslated once.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(languages.GetLanguage(), 1033);
    EXPECT_EQ(languagePosts, std::vector<int>{2});
    EXPECT_EQ(applicationTranslations, 1);
    // The page shown before took the new texts; the page never shown was
    // not built for it.
    EXPECT_EQ(control<QCheckBox>(&mouse, COptMouse::SnapCheck)->text(), QStringLiteral("Snap tasks to the grid"));
    EXPECT_FALSE(misc.IsCreated());
    EXPECT_FALSE(control<QGroupBox>(&general, COptGeneral::CreditsGroup)->isHidden());
    // The two author infos are shown each after ": ", one per line.
    EXPECT_EQ(general.findChild<QLabel *>(QString::number(COptGeneral::CreditsValues))->text(),
              QStringLiteral(": Jo Translator\n: jo@example.org"));

    // Cancel does not undo the language choice; LanguageId is already stored as 1033.
    cancel();
    EXPECT_EQ(languages.GetLanguage(), 1033);
    Platform::Settings settings;
    EXPECT_EQ(settings.getInt(u"", u"", u"LanguageId", -1), 1033);
    // The application pointer is static and languages is a local, so it is cleared before
    // languages goes away.
    CLanguageSelector::SetApplication(nullptr);
}

TEST_F(OptionPagesTest, TheLogoRowsBrowseThroughTheSeamAndOkStoresSixValues)
{
    const QString logoFile = pictureFile(QStringLiteral("logo.jpg"), "JPEG");
    QStringList asked;
    // This seam stands in for the file dialog: it records the start path and filter it was given,
    // then returns the JPEG.
    context.openFileName = [&](QWidget *, const QString &start, const QString &filter) {
        asked << start << filter;
        return logoFile;
    };
    config.reportTextFile = QStringLiteral("/docs/en-tête.rtf");
    // Position 7 matches no entry, so the combo falls back to index 0.
    config.reportTextPos = 7; // not a place: shows the first
    COptLogo page(context);
    open({&page});
    auto *logoCheck = control<QCheckBox>(&page, COptLogo::LogoCheck);
    auto *logoBrowse = control<QPushButton>(&page, COptLogo::LogoBrowse);
    auto *logoPosition = control<QComboBox>(&page, COptLogo::LogoPosition);
    EXPECT_FALSE(logoBrowse->isEnabled());
    EXPECT_FALSE(logoPosition->isEnabled());
    EXPECT_EQ(control<QComboBox>(&page, COptLogo::TextPosition)->currentIndex(), 0);

    // On its box: the check box spans the page, and its middle lies past
    // its text, where a click does nothing.
    QTest::mouseClick(logoCheck, Qt::LeftButton, {}, QPoint(8, logoCheck->height() / 2));
    EXPECT_TRUE(logoBrowse->isEnabled());
    EXPECT_TRUE(logoPosition->isEnabled());
    control<QLineEdit>(&page, COptLogo::LogoEdit)->setText(QStringLiteral("/old/logo.bmp"));
    QTest::mouseClick(logoBrowse, Qt::LeftButton);
    // Only the formats the reports draw are offered.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("/old/logo.bmp"),
                                  QStringLiteral("Fichiers image (*.bmp *.gif *.jpg *.jpeg *.ico);;Tous les "
                                                 "fichiers (*)")}));
    EXPECT_EQ(control<QLineEdit>(&page, COptLogo::LogoEdit)->text(), logoFile);
    logoPosition->setFocus();
    // Down moves the logo position from index 0 to 1, which is stored as PosLogo 1.
    QTest::keyClick(logoPosition, Qt::Key_Down);

    // OK stores the six report values: Logo, PosLogo, Text, PosText, FicLogo and FicText. The text
    // option stays off, so Text is 0 while its file is kept.
    ok();
    EXPECT_TRUE(config.reportLogo);
    EXPECT_EQ(config.reportLogoFile, logoFile);
    EXPECT_EQ(stored(u"Reports", u"Logo"), 1);
    EXPECT_EQ(stored(u"Reports", u"PosLogo"), 1);
    EXPECT_EQ(stored(u"Reports", u"Text"), 0);
    EXPECT_EQ(stored(u"Reports", u"PosText"), 0);
    Platform::Settings settings;
    EXPECT_EQ(settings.getString(u"Config", u"Reports", u"FicLogo"), logoFile);
    EXPECT_EQ(settings.getString(u"Config", u"Reports", u"FicText"), QStringLiteral("/docs/en-tête.rtf"));
}

// A logo file the reports cannot draw is told and not taken: chosen in the
// file dialog, the row keeps its file; typed, OK stays on the page and
// stores nothing. With the logo off, or no file, nothing is checked.
TEST_F(OptionPagesTest, ALogoTheReportsCannotDrawIsToldAndNotTaken)
{
    // Each case pairs a file with whether IsDrawableLogo accepts it.
    const QString bmp = pictureFile(QStringLiteral("logo.bmp"), "BMP");
    // One white pixel: Qt writes no GIF.
    const QString gif = TestFolders::writeFile(
        QStringLiteral("logo.gif"),
        QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b"));
    const QString png = pictureFile(QStringLiteral("logo.png"), "PNG");
    const QString bmpNamedJpeg = pictureFile(QStringLiteral("bmp.jpg"), "BMP");
    const QString text = TestFolders::writeFile(QStringLiteral("notes.bmp"), "pas une image");
    const QString missing = TestFolders::file(QStringLiteral("absent.bmp"));
    // The placeholder takes the path with native separators, as the assertion below fills it.
    const QString unreadable = QStringLiteral("Le fichier « %1 » ne peut pas être lu comme une image.\n\nLe logo "
                                              "des rapports peut être une image BMP, GIF, JPEG ou ICO.");
    const struct
    {
        const char *what;
        QString file;
        bool drawn;
    } cases[] = {
        {"a BMP", bmp, true},          {"a GIF", gif, true},
        {"a PNG", png, false},         {"a BMP named .jpg, read by its content", bmpNamedJpeg, true},
        {"a text file", text, false}, {"a missing file", missing, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The check goes by content rather than extension: a PNG that Qt can read is refused,
        // while a BMP named .jpg is accepted.
        EXPECT_EQ(CConfiguration::IsDrawableLogo(c.file), c.drawn);
        MessageBoxAnswers boxes;
        config.reportLogo = true;
        // Each case starts with the logo on and a good BMP set, so a refused choice can be seen
        // leaving the BMP in place.
        config.reportLogoFile = bmp;
        context.openFileName = [&](QWidget *, const QString &, const QString &) { return c.file; };
        CPrefsDialog options;
        COptLogo page(context);
        options.AddPage(&page, 0, QStringLiteral("page"));
        options.show();
        auto *edit = control<QLineEdit>(&page, COptLogo::LogoEdit);
        // A refused file raises one box, and it is answered OK here.
        if (!c.drawn)
            boxes.Push(MessageBoxAnswer::Ok);
        QTest::mouseClick(control<QPushButton>(&page, COptLogo::LogoBrowse), Qt::LeftButton);
        EXPECT_EQ(edit->text(), c.drawn ? c.file : bmp);
        ASSERT_EQ(boxes.AskedBoxes().size(), c.drawn ? 0u : 1u);
        if (!c.drawn) {
            EXPECT_EQ(boxes.AskedBoxes()[0].text, unreadable.arg(QDir::toNativeSeparators(c.file)));
        }

        // Typed by hand, then OK.
        edit->setText(c.file);
        if (!c.drawn)
            boxes.Push(MessageBoxAnswer::Ok);
        QTest::mouseClick(options.OkButton(), Qt::LeftButton);
        // A refused typed file keeps the dialog open and raises the case's second box, and the
        // stored file stays the BMP.
        EXPECT_EQ(options.isVisible(), !c.drawn);
        EXPECT_EQ(boxes.AskedBoxes().size(), c.drawn ? 0u : 2u);
        EXPECT_EQ(config.reportLogoFile, c.drawn ? c.file : bmp);
        if (!c.drawn) {
            // Off, or emptied: OK takes it.
            control<QCheckBox>(&page, COptLogo::LogoCheck)->setChecked(false);
            QTest::mouseClick(options.OkButton(), Qt::LeftButton);
            EXPECT_FALSE(options.isVisible());
            EXPECT_FALSE(config.reportLogo);
        }
    }
}

TEST(OptionPageToolsTest, FileFiltersBecomeQtFilters)
{
    struct Case
    {
        const char *given;
        const char *expected;
    };
    // Each filter is a description and a pattern list separated by "|", with "||" ending the whole
    // string. Patterns joined by ";" become space-separated, "*.*" becomes "*", and pairs are
    // joined with ";;". A missing terminator is accepted, and an empty string gives an empty
    // filter.
    const Case cases[] = {
        {"Fichiers Rtf|*.rtf||", "Fichiers Rtf (*.rtf)"},
        {"Images|*.bmp;*.gif|Tous|*.*||", "Images (*.bmp *.gif);;Tous (*)"},
        {"Sans fin|*.txt", "Sans fin (*.txt)"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OptionPageTools::ConvertFileFilter(QString::fromUtf8(c.given)), QString::fromUtf8(c.expected));
}

TEST_F(OptionPagesTest, BigIconsApplyAtOnceAndForgettingAnswersMakesARememberedQuestionAskAgain)
{
    // The question is remembered under id 8, so once answered with remembering it returns that
    // answer without showing a box.
    const auto ask = [] {
        return RememberedMessageBox(QStringLiteral("Supprimer ?"), QStringLiteral("Zarvo"), nullptr, 8, 0,
                                    MessageBoxType::YesNo | MessageBoxType::IconQuestion);
    };
    // Yes is queued with the remember flag: the first call shows a box, the second returns Yes
    // silently, and only one box is recorded.
    answers.Push(MessageBoxAnswer::Yes, true);
    EXPECT_EQ(ask(), MessageBoxAnswer::Yes);
    EXPECT_EQ(ask(), MessageBoxAnswer::Yes); // remembered: not asked
    ASSERT_EQ(answers.AskedBoxes().size(), 1u);

    COptMisc page(context);
    open({&page});
    // The box applies at once, through applyBigIcons and config.bigIcon, before OK is clicked.
    QTest::mouseClick(control<QCheckBox>(&page, COptMisc::BigIconsCheck), Qt::LeftButton);
    EXPECT_EQ(bigIcons, std::vector<bool>{true});
    EXPECT_TRUE(config.bigIcon);
    // Forgetting takes effect immediately, so the same question shows a box again and is answered
    // No.
    QTest::mouseClick(control<QPushButton>(&page, COptMisc::RestoreQuestions), Qt::LeftButton);
    answers.Push(MessageBoxAnswer::No);
    EXPECT_EQ(ask(), MessageBoxAnswer::No);
    EXPECT_EQ(answers.AskedBoxes().size(), 2u);
    // The forgetting is done; only the big-icons flag waits for OK.
    EXPECT_FALSE(has(u"Misc", u"BigIcon"));
    ok();
    EXPECT_EQ(stored(u"Misc", u"BigIcon"), 1);
}

TEST_F(OptionPagesTest, TheGridOffersThreeStepsAndTheHintFollowsTheBox)
{
    struct Case
    {
        int storedGrid;
        int shownEntry;
        int storedOnOk;
    };
    // The combo offers 5, 10 and 15. A stored 7, which is not offered, shows index 0, so OK writes
    // 5 in its place.
    const Case cases[] = {{7, 0, 5}, {10, 1, 10}, {15, 2, 15}, {5, 0, 5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.storedGrid);
        config.grid = c.storedGrid;
        COptMouse page(context);
        CPrefsDialog dialog;
        dialog.AddPage(&page, 0, QStringLiteral("page"));
        dialog.show();
        EXPECT_EQ(control<QComboBox>(&page, COptMouse::GridCombo)->currentIndex(), c.shownEntry);
        // OK writes the grid even when the selection was not changed, which is why 10 and 15 come
        // back as stored.
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        EXPECT_EQ(stored(u"Align", u"Grid"), c.storedOnOk);
    }

    COptMouse page(context);
    open({&page});
    auto *snap = control<QCheckBox>(&page, COptMouse::SnapCheck);
    auto *hint = control<QLabel>(&page, COptMouse::Hint);
    EXPECT_FALSE(snap->isChecked());
    EXPECT_EQ(hint->text(), Platform::Texts::get(684));
    QTest::mouseClick(snap, Qt::LeftButton);
    // The hint text follows the snap box, switching from text 684 to text 683 as the box is
    // checked.
    EXPECT_EQ(hint->text(), Platform::Texts::get(683));
    EXPECT_EQ(control<CTransparentImage>(&page, COptMouse::Picture)->TransparentColor(), 0x00FFFFu);
    ok();
    EXPECT_EQ(stored(u"Align", u"SnapToGrid"), 1);
    EXPECT_TRUE(config.snapToGrid);
}

TEST_F(OptionPagesTest, TheUntrackedShareComesFromTheSliderAndItsArrowsNeverFromTyping)
{
    config.pctNonComptabilise = 20;
    config.showActivities = false;
    config.forecastRunningOnActivity = true;
    COptForecast page(context);
    open({&page});
    auto *slider = control<CBitmapSlider>(&page, COptForecast::ShareSlider);
    // The spin shows its value followed by " %", as in "20 %".
    auto *spin = control<CFormattedSpin>(&page, COptForecast::ShareSpin);
    EXPECT_EQ(slider->GetPos(), 20);
    EXPECT_EQ(spin->text(), QStringLiteral("20 %"));

    // The arrows move the slider; typing changes nothing.
    spin->setFocus();
    // The up arrow moves the slider from 20 to 21, while typing "77" leaves the value at 21.
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(slider->GetPos(), 21);
    QTest::keyClicks(spin, QStringLiteral("77"));
    EXPECT_EQ(spin->value(), 21);
    // The slider's keys move the spin.
    slider->setFocus();
    // The slider's keys move it, and the spin follows, both its value and its "N %" text.
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(spin->value(), slider->GetPos());
    EXPECT_EQ(spin->text(), QStringLiteral("%1 %").arg(slider->GetPos()));
    const int share = slider->GetPos();

    // The undefined activity is a node only with the activities.
    auto *activities = control<QCheckBox>(&page, COptForecast::ActivitiesCheck);
    auto *undefined = control<QCheckBox>(&page, COptForecast::UndefinedActivityCheck);
    // The undefined-activity box is disabled and unchecked while activities are hidden; once they
    // are shown it reflects the flag held in memory, which starts true.
    EXPECT_FALSE(undefined->isEnabled());
    EXPECT_FALSE(undefined->isChecked());
    QTest::mouseClick(activities, Qt::LeftButton);
    EXPECT_TRUE(undefined->isEnabled());
    EXPECT_TRUE(undefined->isChecked()); // the flag in memory
    // Unchecking the box is what leaves forecastRunningOnActivity false after OK.
    QTest::mouseClick(undefined, Qt::LeftButton);

    ok();
    EXPECT_EQ(stored(u"Forecast", u"PctNonComptabilise"), share);
    EXPECT_EQ(stored(u"Forecast", u"ShowActivities"), 1);
    EXPECT_EQ(stored(u"Forecast", u"IconOrText"), 2);
    EXPECT_FALSE(config.forecastRunningOnActivity);
    // The undefined-activity flag lives in memory only.
    Platform::Settings settings;
    // No key containing "Forecast/Afficher" is written, and exactly five keys end up under
    // Config/Forecast/.
    for (const QString &key : settings.allKeys())
        EXPECT_FALSE(key.contains(QStringLiteral("Forecast/Afficher")));
    EXPECT_EQ(settings.allKeys().filter(QStringLiteral("Config/Forecast/")).size(), 5);
}

TEST_F(OptionPagesTest, TheOptionsDialogBuildsThePagesAskedForInTheirOrder)
{
    QList<COptionsDialog::PageEntry> pages;
    // Id 4242 has no page, so four of the five requested pages are built, in the order asked;
    // index 3 is therefore the page for 561.
    for (const int id : {110, 622, 210, 561, 4242})
        pages.append(COptionsDialog::PageEntry{id, QStringLiteral("page %1").arg(id)});
    int runs = 0;
    // The runner replaces the modal loop. It returns 1 on its first run and 2 after that, and Run
    // gives true only for the first.
    COptionsDialog::SetRunner([&](CPrefsDialog &shown) {
        ++runs;
        shown.InitDialog();
        // Only the pages that exist, in the order asked, the one asked shown.
        EXPECT_EQ(shown.PageCount(), 4);
        EXPECT_EQ(shown.PageCaption(0), QStringLiteral("page 110"));
        EXPECT_EQ(shown.PageCaption(3), QStringLiteral("page 561"));
        EXPECT_EQ(shown.CurrentPage(), 3);
        EXPECT_EQ(shown.windowTitle(), Platform::Texts::get(198));
        return runs == 1 ? 1 : 2;
    });
    EXPECT_TRUE(COptionsDialog::Run(nullptr, context, pages, 3));
    EXPECT_FALSE(COptionsDialog::Run(nullptr, context, pages, 3));
    // The runner is global, so it is cleared before the next test.
    COptionsDialog::SetRunner({});
}
