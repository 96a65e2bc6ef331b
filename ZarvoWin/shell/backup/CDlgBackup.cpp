/*
 * A dialog that lists the current user's backups from the user's folder under the configured root,
 * and deletes, restores, makes and brings in backups. Fill rebuilds the list from the file names
 * alone, sorted by the stamp they carry, and m_backups keeps the same order as the tree rows, so
 * m_selected indexes both. Each action works on m_selected, then refills and selects a row again.
 * Restore and backup go through the application, import and delete through CBackupFiles.
 * SetFilePicker can replace the file picker; without one a desktop open dialog is used.
 */
#include "CDlgBackup.h"

#include "CBackupCheck.h"
#include "CBackupFiles.h"
#include "CConfiguration.h"
#include "ContextHelp.h"
#include "CUsers.h"
#include "CZarvoWinApp.h"
#include "MessageBoxParams.h"
#include "OptionPageTools.h"
#include "Formatter.h"
#include "RichMessageBox.h"
#include "Texts.h"
#include "TranslateWidgets.h"
#include "UnattendedDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

using OptionPageTools::Numbered;

namespace {

constexpr int StampLength = 14;

// Widths of the columns in average characters (date, kind, size).
constexpr int ColumnChars[] = {20, 12, 16};

// A function-local static, built on first use; while it is empty, OnImport uses the desktop
// dialog.
CDlgBackup::FilePicker &filePicker()
{
    static CDlgBackup::FilePicker picker;
    return picker;
}

QString desktopFilePicker(QWidget *owner, const QString &title, const QString &filter)
{
    // Nobody answers in an unattended process: told, and cancelled.
    if (UnattendedDialogs::Report(QStringLiteral("file dialog \"%1\"").arg(title)))
        return QString();
    // A key or a copied folder is found from the user's own folder.
    return QFileDialog::getOpenFileName(owner, title, QDir::homePath(), filter);
}

} // namespace

void CDlgBackup::SetFilePicker(FilePicker picker)
{
    filePicker() = std::move(picker);
}

CDlgBackup::CDlgBackup(CZarvoWinApp &app, QWidget *parent)
    : QDialog(parent)
    , m_app(app)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_automaticText = Platform::Texts::get(403);
    m_manualText = Platform::Texts::get(404);

    m_icon = Numbered(new QLabel(this), WarningIcon);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));
    m_message = Numbered(new QLabel(this), Message);
    m_message->setWordWrap(true);
    m_configure = Numbered(new QPushButton(this), ConfigureButton);

    m_list = Numbered(new QTreeWidget(this), List);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setAllColumnsShowFocus(true);
    m_list->setHeaderLabels({Platform::Texts::get(140), Platform::Texts::get(402), Platform::Texts::get(405)});
    // One alignment per column, matching those Fill gives the rows: dates and sizes on the right,
    // the kind centred.
    const Qt::Alignment aligns[] = {Qt::AlignRight | Qt::AlignVCenter, Qt::AlignCenter,
                                    Qt::AlignRight | Qt::AlignVCenter};
    for (int column = 0; column < 3; ++column)
        m_list->headerItem()->setTextAlignment(column, aligns[column]);
    m_list->header()->setStretchLastSection(true);

    m_delete = Numbered(new QPushButton(this), DeleteButton);
    m_restore = Numbered(new QPushButton(this), RestoreButton);
    m_backup = Numbered(new QPushButton(this), BackupButton);
    m_import = Numbered(new QPushButton(this), ImportButton);
    m_close = Numbered(new QPushButton(this), CloseButton);
    m_close->setDefault(true);

    auto *hint = new QHBoxLayout;
    hint->addWidget(m_icon, 0, Qt::AlignTop);
    hint->addWidget(m_message, 1);
    hint->addWidget(m_configure, 0, Qt::AlignTop);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_delete);
    buttons->addWidget(m_restore);
    buttons->addWidget(m_backup);
    buttons->addWidget(m_import);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    auto *column = new QVBoxLayout(this);
    column->addLayout(hint);
    column->addWidget(m_list, 1);
    ContextHelp::AddButton(buttons, this);
    column->addLayout(buttons);

    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CDlgBackup::OnSelectionChanged);
    connect(m_delete, &QPushButton::clicked, this, &CDlgBackup::OnDelete);
    connect(m_restore, &QPushButton::clicked, this, &CDlgBackup::OnRestore);
    connect(m_backup, &QPushButton::clicked, this, &CDlgBackup::OnBackupNow);
    connect(m_configure, &QPushButton::clicked, this, &CDlgBackup::OnConfigure);
    connect(m_import, &QPushButton::clicked, this, &CDlgBackup::OnImport);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    TranslateDialog(this, DialogId);
    ContextHelp::Install(this, DialogId);
    // The folder hint is set before the first fill, so Backup and Import start enabled only when
    // the root exists.
    ShowFolderState();
    Fill();
    // Disabled after Fill, because the refill runs with the list's signals blocked and leaves
    // m_selected at -1 without touching the buttons.
    m_delete->setEnabled(false);
    m_restore->setEnabled(false);
    // The size it opens with is the smallest it can be made.
    const int margins = layout()->contentsMargins().left() + layout()->contentsMargins().right();
    // At least the width FitColumns gave the list plus the layout margins, and twenty text lines
    // high; that opening size is also the minimum.
    resize(sizeHint().expandedTo(QSize(m_list->minimumWidth() + margins, fontMetrics().height() * 20)));
    setMinimumSize(size());
}

CDlgBackup::~CDlgBackup() = default;

// Reads the kind letter and the stamp counted back from the extension, without checking the base.
// Example: "Zarvo_M20130115093000.sdb" with ".sdb" gives n = 21, the stamp from index 7 and 'M' at
// index 6, so a manual backup. A stamp that is no real time leaves the date unset, and a name that
// is too short keeps the defaults.
CDlgBackup::tBackupFile CDlgBackup::ReadName(const QString &fileName, const QString &extension)
{
    tBackupFile backup;
    backup.fileName = fileName;
    const qsizetype n = fileName.size() - extension.size();
    // A lower-case 'a' also counts as automatic; any other letter reads as not automatic.
    if (n - StampLength - 1 >= 0)
        backup.automatic = fileName.at(n - StampLength - 1).toUpper() == u'A';
    if (n - StampLength < 0)
        return backup;
    const QStringView stamp = QStringView(fileName).mid(n - StampLength, StampLength);
    const auto field = [&stamp](int from, int length) {
        bool ok = false;
        const int value = stamp.mid(from, length).toInt(&ok);
        // A field that does not parse gives -1, which makes the date or time invalid.
        return ok ? value : -1;
    };
    const QDate date(field(0, 4), field(4, 2), field(6, 2));
    const QTime time(field(8, 2), field(10, 2), field(12, 2));
    if (date.isValid() && time.isValid())
        backup.date = QDateTime(date, time);
    return backup;
}

QList<CDlgBackup::tBackupFile> CDlgBackup::ReadBackups(const QString &folder, const QString &databaseFileName)
{
    QList<tBackupFile> backups;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return backups;
    // Splits at the last dot: "Zarvo.sdb" gives "Zarvo" and ".sdb", so the files are matched
    // against "Zarvo_*.sdb".
    const qsizetype dot = databaseFileName.lastIndexOf(u'.');
    const QString base = dot < 0 ? databaseFileName : databaseFileName.left(dot);
    const QString extension = dot < 0 ? QString() : databaseFileName.mid(dot);
    const QFileInfoList files =
        QDir(folder).entryInfoList({base + QStringLiteral("_*") + extension}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &file : files) {
        tBackupFile backup = ReadName(file.fileName(), extension);
        backup.size = file.size();
        // Before the first backup not earlier than this one: of equal dates
        // the one found later comes first. No date sorts before any date.
        const auto earlier = [](const QDateTime &a, const QDateTime &b) {
            if (!a.isValid())
                return b.isValid();
            return b.isValid() && a < b;
        };
        qsizetype at = 0;
        while (at < backups.size() && earlier(backups.at(at).date, backup.date))
            ++at;
        backups.insert(at, backup);
    }
    return backups;
}

QString CDlgBackup::DatabaseFileName() const
{
    // Only the file name; the backups' names are built from it.
    return QFileInfo(m_app.Users().GetCurrentDatabasePath(true)).fileName();
}

QString CDlgBackup::UserBackupFolder() const
{
    const QString root = m_app.Configuration().backupFolder;
    if (root.isEmpty())
        return QString();
    // Empty when no root is set; otherwise the root, then the current user's name and a trailing
    // slash, so a file name can be appended directly.
    return QDir(root).filePath(m_app.Users().GetCurrentName()) + u'/';
}

void CDlgBackup::ShowFolderState()
{
    const QString root = m_app.Configuration().backupFolder;
    const bool exists = !root.isEmpty() && QFileInfo(root).isDir();
    // Which hint is shown depends on whether the root is unset or is set but is not a folder.
    if (!exists)
        m_message->setText(Platform::Texts::get(root.isEmpty() ? 407 : 408));
    m_icon->setVisible(!exists);
    m_message->setVisible(!exists);
    m_configure->setVisible(!exists);
    m_backup->setEnabled(exists);
    // A backup can be brought in as soon as there is a folder to keep it,
    // an empty list included (a new computer).
    m_import->setEnabled(exists);
}

void CDlgBackup::Fill()
{
    // Repaints are held off while the rows are rebuilt and the columns fitted.
    m_list->setUpdatesEnabled(false);
    {
        // Clearing with signals blocked keeps OnSelectionChanged from running on a half-emptied
        // list; m_selected is reset by hand just after.
        const QSignalBlocker quiet(m_list);
        m_list->clear();
    }
    m_backups.clear();
    m_selected = -1;
    const QString root = m_app.Configuration().backupFolder;
    // With no usable root the list stays empty.
    if (!root.isEmpty() && QFileInfo(root).isDir())
        m_backups = ReadBackups(UserBackupFolder(), DatabaseFileName());
    const CConfiguration &settings = m_app.Configuration();
    for (const tBackupFile &backup : std::as_const(m_backups)) {
        auto *row = new QTreeWidgetItem(m_list);
        row->setText(0, settings.FormatOleDate(backup.date, true, true, true));
        row->setText(1, backup.automatic ? m_automaticText : m_manualText);
        // Bytes grouped by thousands, as the interface locale writes them.
        row->setText(2, settings.Locale().toString(backup.size));
        row->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(1, Qt::AlignCenter);
        row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    FitColumns();
    m_list->setUpdatesEnabled(true);
}

// Each column is the widest of its ColumnChars average characters, its header and its cells, plus
// three characters of room. Example: with a 7-pixel average character and short cells, the kind
// column is 84 + 21 = 105 pixels. The list's minimum width is the sum of the columns plus its
// frame and a scroll bar.
void CDlgBackup::FitColumns()
{
    // Every date, kind and size whole, and never narrower than the header.
    const QFontMetrics metrics = m_list->fontMetrics();
    // Room from the start for a long date (a long weekday and month name).
    const QString longDate = m_app.Configuration().FormatOleDate(
        QDateTime(QDate(2026, 9, 30), QTime(23, 59, 59)), true, true, true);
    int total = 0;
    for (int column = 0; column < 3; ++column) {
        int width = qMax(metrics.averageCharWidth() * ColumnChars[column],
                         metrics.horizontalAdvance(m_list->headerItem()->text(column)));
        if (column == 0)
            width = qMax(width, metrics.horizontalAdvance(longDate));
        for (int row = 0; row < m_list->topLevelItemCount(); ++row)
            width = qMax(width, metrics.horizontalAdvance(m_list->topLevelItem(row)->text(column)));
        width += 3 * metrics.averageCharWidth();
        m_list->setColumnWidth(column, width);
        total += width;
    }
    m_list->setMinimumWidth(total + 2 * m_list->frameWidth()
                            + m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list));
    // A date wider than any before widens the window with its list.
    if (isVisible() && width() < minimumSizeHint().width())
        resize(minimumSizeHint().width(), height());
}

void CDlgBackup::OnSelectionChanged()
{
    const QList<QTreeWidgetItem *> chosen = m_list->selectedItems();
    // With single selection, the first selected item's row, which is also its index in m_backups.
    m_selected = chosen.isEmpty() ? -1 : m_list->indexOfTopLevelItem(chosen.front());
    m_delete->setEnabled(m_selected != -1);
    m_restore->setEnabled(m_selected != -1);
}

void CDlgBackup::SelectRow(int row)
{
    // A row out of range, -1 once no backups remain, gives no item; the buttons then follow the
    // current empty selection.
    QTreeWidgetItem *item = m_list->topLevelItem(row);
    if (!item) {
        OnSelectionChanged();
        return;
    }
    m_list->setCurrentItem(item);
    item->setSelected(true);
    m_list->scrollToItem(item);
    // Called directly so m_selected and the buttons follow even when selecting raised no signal,
    // as with a row that was already selected.
    OnSelectionChanged();
}

void CDlgBackup::OnDelete()
{
    if (m_selected < 0 || m_selected >= m_backups.size())
        return;
    // Copied before Fill, which resets m_selected to -1.
    const int row = m_selected;
    // A failed deletion shows itself: the refilled list still holds the
    // file. The saved reports it holds go with it.
    CBackupFiles::Remove(UserBackupFolder() + m_backups.at(row).fileName);
    Fill();
    // The same row again, now the next backup, or the last row when the deleted one was last; -1
    // when none remain.
    SelectRow(row < m_backups.size() ? row : int(m_backups.size()) - 1);
}

// Returns the answer RichMessageBox gives; the icon and title are chosen from the button set
// alone.
int CDlgBackup::Warn(const QString &text, quint32 type)
{
    // A question has the question's icon, a failure the warning's.
    const bool question = (type & MessageBoxType::SetMask) == MessageBoxType::YesNo;
    const quint32 icon = question ? MessageBoxType::IconQuestion : MessageBoxType::IconExclamation;
    return RichMessageBox(type | icon, this, text, Platform::Texts::get(question ? 166 : 173));
}

QString CDlgBackup::RestoreQuestion(int row) const
{
    if (row < 0 || row >= m_backups.size())
        return QString();
    const tBackupFile &backup = m_backups.at(row);
    const QString path = UserBackupFolder() + backup.fileName;
    QString question =
        backup.date.isValid()
            ? Platform::Formatter::sprintf(Platform::Texts::get(TextRestoreDated),
                                           {m_app.Configuration().FormatOleDate(backup.date, true, true, true)})
            : Platform::Formatter::sprintf(Platform::Texts::get(TextRestoreUndated), {backup.fileName});
    question += QStringLiteral("\n\n");
    // -1 when either file cannot be read; no count line is added then.
    const int saved = CBackupCheck::EntriesSavedSince(path, m_app.Users().GetCurrentDatabasePath(true));
    if (saved == 0)
        question += Platform::Texts::get(TextNoEntrySaved) + u'\n';
    else if (saved == 1)
        question += Platform::Texts::get(TextOneEntrySaved) + u'\n';
    else if (saved > 1)
        question += Platform::Formatter::sprintf(Platform::Texts::get(TextEntriesSaved), {saved}) + u'\n';
    // Whether the saved reports come back too is told by the companion file beside the backup.
    question += Platform::Texts::get(QFileInfo::exists(CBackupFiles::CompanionPath(path)) ? TextWithReports
                                                                                          : TextWithoutReports);
    question += QStringLiteral("\n\n") + Platform::Texts::get(TextKeptFirst);
    return question;
}

// Rows are matched by file name only; when the file is not listed, the buttons follow the empty
// selection Fill left.
void CDlgBackup::FillAndSelect(const QString &path)
{
    Fill();
    const QString name = QFileInfo(path).fileName();
    for (int row = 0; row < m_backups.size(); ++row) {
        if (m_backups.at(row).fileName == name) {
            SelectRow(row);
            return;
        }
    }
    OnSelectionChanged();
}

void CDlgBackup::OnRestore()
{
    if (m_selected < 0 || m_selected >= m_backups.size())
        return;
    // Restores only after a Yes to the question built from the backup's date, the entries saved
    // since and its companion.
    if (Warn(RestoreQuestion(m_selected), MessageBoxType::YesNo) != MessageBoxAnswer::Yes)
        return;
    const CZarvoWinApp::RestoreOutcome outcome = m_app.RestoreBackup(UserBackupFolder() + m_backups.at(m_selected).fileName);
    if (outcome.cancelled)
        return;
    // A failed restore shows the general failure text followed by the refusal when there is one; a
    // successful restore may still carry a refusal, which is shown alone.
    if (!outcome.restored) {
        QString text = Platform::Texts::get(410);
        if (!outcome.refusal.isEmpty())
            text += QStringLiteral("\n\n") + outcome.refusal;
        Warn(text, MessageBoxType::Ok);
    } else if (!outcome.refusal.isEmpty()) {
        Warn(outcome.refusal, MessageBoxType::Ok);
    }
    // The copy kept of what was replaced is listed, chosen: restoring it
    // undoes the restore.
    if (!outcome.kept.isEmpty())
        FillAndSelect(outcome.kept);
}

void CDlgBackup::OnBackupNow()
{
    // A failure of any kind shows the same single text.
    if (!m_app.BackupDatabase(true, -1, false, false)) {
        Warn(Platform::Texts::get(406), MessageBoxType::Ok);
        return;
    }
    Fill();
    // The list is scrolled to its last row, where the latest stamps sort, without selecting it.
    if (QTreeWidgetItem *last = m_list->topLevelItem(m_list->topLevelItemCount() - 1))
        m_list->scrollToItem(last);
}

void CDlgBackup::OnImport()
{
    const QString title = Platform::Texts::get(TextImportTitle);
    const QString filter = Platform::Texts::get(TextImportFilter);
    // The replacement picker is used when set; otherwise the desktop dialog, which returns empty
    // in an unattended process.
    const QString chosen = filePicker() ? filePicker()(this, title, filter) : desktopFilePicker(this, title, filter);
    if (chosen.isEmpty())
        return;
    QString made;
    QString refusal;
    if (!CBackupFiles::Import(UserBackupFolder(), DatabaseFileName(), chosen, made, refusal)) {
        // With no refusal, the failure came from the folder or the copy itself, so the rights text
        // is shown in its place.
        Warn(Platform::Texts::get(TextImportFailed) + QStringLiteral("\n\n")
                 + (refusal.isEmpty() ? Platform::Texts::get(TextCheckRights) : refusal),
             MessageBoxType::Ok);
        return;
    }
    // A file already in the folder is selected where it is listed; a copied one appears under its
    // new name.
    FillAndSelect(made);
}

void CDlgBackup::OnConfigure()
{
    // The options may change the backup folder, so the hint, the list and the buttons are all
    // worked out again.
    m_app.ShowOptions(BackupOptionsPage);
    ShowFolderState();
    Fill();
    OnSelectionChanged();
}
