/*
 * Builds pieces shared by the entry dialogs: finding a child by its control number, the warning
 * and question pictures, the set-up of the project, activity and rate combos, the text of an
 * instant, and icons from the theme. Every icon lookup first calls
 * ImageList::UseFallbackIconTheme, so a picture does not depend on which dialog asks first.
 * Instants are written through the application's configuration when there is one, else through the
 * system locale.
 */
#include "EntryDialogWidgets.h"

#include "CAppData.h"
#include "CComboBoxSuper.h"
#include "CConfiguration.h"
#include "CProjectStore.h"
#include "CTransparentImage.h"
#include "ImageList.h"
#include "LocalTime.h"
#include "Texts.h"

#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QStyle>

namespace {
constexpr int WarningSize = 16;
// The warning pictures are drawn with yellow as their transparent colour.
constexpr quint32 WarningTransparent = 0x00FFFF;
} // namespace

// Searches children at any depth and returns the first whose WidgetIds::ControlId matches, or
// nullptr when none does; with two children of one number, findChildren's order decides.
QWidget *FindControl(const QWidget *dialog, int controlId)
{
    for (QWidget *child : dialog->findChildren<QWidget *>()) {
        if (WidgetIds::ControlId(child) == controlId)
            return child;
    }
    return nullptr;
}

CTransparentImage *MakeWarningImage(QWidget *parent, int controlId, int tipText)
{
    auto *image = Numbered(new CTransparentImage(parent), controlId);
    image->SetTransparentColor(WarningTransparent);
    image->SetIcon(ThemeIcon("dialog-warning").pixmap(WarningSize, WarningSize));
    image->setFixedSize(WarningSize, WarningSize);
    image->setToolTip(Platform::Texts::get(tipText));
    QSizePolicy policy = image->sizePolicy();
    // Keeps its room in the layout while hidden, so showing or hiding the warning does not shift
    // the controls beside it.
    policy.setRetainSizeWhenHidden(true);
    image->setSizePolicy(policy);
    return image;
}

QLabel *MakeQuestionIcon(QWidget *parent)
{
    // The same picture whichever dialog is opened first: the style looks
    // the question up in the icon theme, which may not be set up yet.
    ImageList::UseFallbackIconTheme();
    auto *icon = new QLabel(parent);
    QStyle *style = parent->style();
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, parent);
    icon->setPixmap(style->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, parent).pixmap(size, size));
    return icon;
}

void SetUpRecordCombos(CComboBoxSuper *project, QComboBox *activity, QComboBox *rate)
{
    for (QComboBox *combo : {static_cast<QComboBox *>(project), activity, rate}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // Each combo asks for room for 28 characters and its icon instead of growing to its
        // longest item.
        combo->setMinimumContentsLength(28);
    }
    project->setIconSize(QSize(16, 16));
    project->SetTreeLines(true);
    if (CProjectStore *store = CAppData::ProjectStore()) {
        // A deleted project an entry keeps shows its full name too.
        project->SetFullNameProvider([store](qlonglong id) { return store->EntryProjectFullName(int(id)); });
        project->SetShowFullName(true);
    }
}

QString EntryDateTimeText(qint64 instant)
{
    // Without seconds: the configuration's short date and time.
    return EntryDateTimeText(instant, false);
}

QString EntryDateTimeText(qint64 instant, bool withSeconds)
{
    // 0 is a running entry's end, so it reads as empty.
    if (instant == 0)
        return QString();
    if (const CConfiguration *config = CAppData::Configuration()) {
        if (!withSeconds)
            return config->FormatDate(instant, false, true);
        // With seconds, the date and the locale time joined by a space; without a configuration,
        // the system locale's long format gives the seconds and its short format leaves them out.
        return config->FormatDate(instant, false) + u' ' + config->FormatLocaleTime(instant, true);
    }
    return QLocale::system().toString(Platform::LocalTime::toLocal(instant),
                                      withSeconds ? QLocale::LongFormat : QLocale::ShortFormat);
}

QIcon ThemeIcon(const char *name)
{
    ImageList::UseFallbackIconTheme();
    return QIcon::fromTheme(QString::fromLatin1(name));
}
