/*
 * A dialog that pairs a local user's database with the copy on a device or a USB disk, and starts
 * their synchronisation. RefreshState clears every value read before, finds the device database,
 * copies it to a working file and reads both sides' stamps into the two panes. UpdateControls then
 * sets every widget from ConnexionState::Compute on those values. Synchronise runs SyncAnalysis
 * under a progress dialog. When there are differences, a CViewSynchro review opens and this dialog
 * hides until the review runs CDlgSynchro or is cancelled. The flags m_analysing, m_running and
 * m_reviewPending hold back watcher refreshes and closing while the working copies are in use.
 */
#include "CConnexion.h"

#include "CAppData.h"
#include "CBdD.h"
#include "CDatabaseFile.h"
#include "CDlgSynchro.h"
#include "ContextHelp.h"
#include "CProgressDlg.h"
#include "CUsers.h"
#include "CViewPcInfos.h"
#include "CViewSynchro.h"
#include "DeviceFolderWatcher.h"
#include "Formatter.h"
#include "MessageBoxParams.h"
#include "RichMessageBox.h"
#include "Settings.h"
#include "SyncAnalysis.h"
#include "SyncPendingDatabase.h"
#include "Texts.h"
#include "TranslateWidgets.h"
#include "UiUtilities.h"
#include "UnattendedDialogs.h"
#include "WidgetIds.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The shortest time an analysis is given, passed to it as minimumMs. It is shared by every dialog
// in the process and is changed only through SetMinimumAnalysisTime.
int g_minimumAnalysisMs = 1000;

// A date and time in the user's formats, as the users pane shows them.
QString DateText(qint64 seconds)
{
    // A zero or negative stamp means none, and shows as empty text rather than as the epoch.
    if (seconds <= 0)
        return QString();
    // The user's configured format when a configuration is loaded; otherwise the system locale's
    // short format.
    if (const CConfiguration *config = CAppData::Configuration())
        return config->FormatDate(seconds, false, true);
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(seconds), QLocale::ShortFormat);
}

// A database's size in bytes, the digits grouped by thousands as the
// interface writes numbers (the backups list does the same).
QString SizeText(qint64 bytes)
{
    const CConfiguration *config = CAppData::Configuration();
    // For example, 1234567 in an English locale becomes "1,234,567", which text 437 then wraps.
    const QString digits = config ? config->Locale().toString(bytes) : QLocale().toString(bytes);
    return Platform::Formatter::sprintf(Platform::Texts::get(437), {digits});
}

QString DateOf(const QString &stamp)
{
    bool ok = false;
    // Stamps are stored as decimal seconds; a stamp that does not parse gives empty text instead
    // of a date near the epoch.
    const qint64 seconds = stamp.toLongLong(&ok);
    return ok ? DateText(seconds) : QString();
}

QString CreatedText(const QFileInfo &file)
{
    // Not every file system keeps a creation time; an invalid one falls back to the last
    // modification.
    const QDateTime created = file.birthTime().isValid() ? file.birthTime() : file.lastModified();
    return Platform::Texts::get(438) + DateText(created.toSecsSinceEpoch());
}

QLabel *Picture(const char *icon, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(QIcon::fromTheme(QString::fromLatin1(icon)).pixmap(48, 48));
    return label;
}

} // namespace

// Because the value is file-global, it applies to every later analysis started by any dialog, not
// only this one.
void CConnexion::SetMinimumAnalysisTime(int ms)
{
    g_minimumAnalysisMs = ms;
}

// The members are set up first because BuildControls and RefreshState read m_exchange and m_hooks.
CConnexion::CConnexion(CUsers &users, CSyncHost *host, Hooks hooks, const QString &deviceRoot, QWidget *parent)
    : QDialog(parent)
    , m_users(users)
    , m_host(host)
    , m_hooks(std::move(hooks))
    , m_exchange(deviceRoot)
{
    // Copies left by a session that ended without closing (a crash) are
    // nobody's any more; the record of a stopped run stays.
    DeviceExchange::RemoveWorkingCopies();
    // The dialog id is set before the controls are built, so that TranslateDialog can find its
    // texts by that id and the ids given to each control.
    WidgetIds::SetDialogId(this, DialogId);
    BuildControls();
    TranslateDialog(this, DialogId);
    setWindowIcon(QIcon::fromTheme(QStringLiteral("folder-sync")));
    m_devicePane->SetCaption(Platform::Texts::get(230));
    m_localPane->SetCaption(Platform::Texts::get(229));

    const Platform::Settings settings;
    // With no saved setting, the default of 1 selects the device transport.
    const bool device = settings.getInt(u"Synchronisation", u"", u"Wmdc", 1) != 0;
    QString usb = settings.getString(u"Synchronisation", u"", u"UsbFile");
    // A saved USB path that is no longer a file is dropped, so that the drives are scanned for the
    // database instead.
    if (!usb.isEmpty() && !QFileInfo(usb).isFile())
        usb.clear();
    m_exchange.SetUsbDatabasePath(usb);
    if (usb.isEmpty() && m_exchange.ScanUsbDrives())
        usb = m_exchange.UsbDatabasePath();
    m_usbPath->setText(usb);
    m_transport->addItem(Platform::Texts::get(651));
    m_transport->addItem(Platform::Texts::get(652));
    // Index 0 is the device and index 1 the USB disk; OnTransportChanged reads the same mapping
    // back.
    m_transport->setCurrentIndex(device ? 0 : 1);
    m_exchange.SetTransport(device ? DeviceExchange::Transport::Device : DeviceExchange::Transport::UsbDisk);
    // The signal is connected only after the items and the current index are set, so that filling
    // the combo neither writes the setting again nor refreshes before the watcher exists.
    connect(m_transport, &QComboBox::currentIndexChanged, this, &CConnexion::OnTransportChanged);

    // Only a folder already present is connected here; later arrivals and removals come as notices
    // to OnDeviceNotice.
    m_watcher = std::make_unique<Platform::DeviceFolderWatcher>(deviceRoot);
    connect(m_watcher.get(), &Platform::DeviceFolderWatcher::notice, this, &CConnexion::OnDeviceNotice);
    connect(m_watcher.get(), &Platform::DeviceFolderWatcher::contentChanged, this,
            &CConnexion::OnDeviceContentChanged);
    if (m_watcher->state() == Platform::DeviceFolder::State::Present)
        m_exchange.Connect();
    // Parented to the dialog, so Qt deletes it with the dialog. Its paths are replaced on each
    // refresh by WatchDatabases.
    m_files = new QFileSystemWatcher(this);
    connect(m_files, &QFileSystemWatcher::fileChanged, this, [this] {
        // A database changed by another connection (the tray, another
        // program): the panes and a pending review's warning follow.
        if (!m_analysing && !m_running)
            RefreshState();
    });
    // No user is selected in the combo at first. RefreshState then reads both sides and finds the
    // associated user.
    FillUsers(-1);
    RefreshState();
    RestoreWindowPosition(this, QStringLiteral("Connexion"));
}

CConnexion::~CConnexion()
{
    // The handlers capture this dialog, so they are cleared before the review can outlive it and
    // call into a destroyed object.
    if (m_review) {
        m_review->SetCancelHandler({});
        m_review->SetSynchroniseRunner({});
        // Without a host the review is a window of this dialog's alone,
        // which nothing else would ever close and free.
        if (!m_host)
            delete m_review;
    }
}

void CConnexion::BuildControls()
{
    // Gives the widget its control id and records it in m_controls, which is where Control(id)
    // looks it up. Every widget that UpdateControls reaches through Control must pass through
    // here.
    const auto keep = [this](int id, QWidget *widget) {
        WidgetIds::SetControlId(widget, id);
        m_controls.insert(id, widget);
        return widget;
    };
    m_state = new QLabel(this);
    keep(StateText, m_state);
    m_user = new QLabel(this);
    keep(UserText, m_user);
    m_usersCombo = new QComboBox(this);
    keep(UsersCombo, m_usersCombo);
    auto *associate = new QPushButton(this);
    keep(AssociateButton, associate);
    auto *addUser = new QPushButton(this);
    keep(AddUserButton, addUser);
    auto *modify = new QPushButton(this);
    keep(ModifyButton, modify);
    m_guidance = new QLabel(this);
    m_guidance->setWordWrap(true);
    m_guidance->setAlignment(Qt::AlignCenter);
    keep(GuidanceText, m_guidance);
    m_version = new QLabel(this);
    m_version->setWordWrap(true);
    keep(VersionText, m_version);
    m_identical = new QLabel(this);
    m_identical->setAlignment(Qt::AlignCenter);
    keep(IdenticalText, m_identical);
    m_transport = new QComboBox(this);
    keep(TransportCombo, m_transport);
    auto *transportLabel = new QLabel(this);
    keep(TransportLabel, transportLabel);
    m_usbPath = new QLineEdit(this);
    m_usbPath->setReadOnly(true);
    keep(UsbPathEdit, m_usbPath);
    auto *usbLabel = new QLabel(this);
    keep(UsbPathLabel, usbLabel);
    auto *usbSelect = new QPushButton(this);
    keep(UsbSelectButton, usbSelect);
    keep(DevicePicture, Picture("smartphone", this));
    keep(ComputerPicture, Picture("computer", this));
    keep(ConnectedPicture, Picture("network-connect", this));
    keep(WaitingPicture, Picture("network-disconnect", this));
    // The tip is a text id, read at build time; the buttons carry an icon and no caption.
    const auto imageButton = [&](int id, const char *icon, int tip) {
        auto *button = new QPushButton(this);
        button->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
        button->setIconSize(QSize(32, 32));
        button->setToolTip(Platform::Texts::get(tip));
        keep(id, button);
        return button;
    };
    auto *synchronise = imageButton(SynchroniseButton, "folder-sync", 24300);
    auto *toLocal = imageButton(CopyToLocalButton, "go-next", 24301);
    auto *toDevice = imageButton(CopyToDeviceButton, "go-previous", 24302);
    m_close = new QPushButton(this);
    keep(CloseButton, m_close);
    m_devicePane = new CViewPcInfos(this);
    m_localPane = new CViewPcInfos(this);

    connect(associate, &QPushButton::clicked, this, &CConnexion::OnAssociate);
    connect(addUser, &QPushButton::clicked, this, &CConnexion::OnAddUser);
    connect(modify, &QPushButton::clicked, this, &CConnexion::OnModify);
    connect(usbSelect, &QPushButton::clicked, this, &CConnexion::OnSelectUsbFile);
    connect(synchronise, &QPushButton::clicked, this, &CConnexion::OnSynchronise);
    // Direction 0 copies the device's file to the computer and 1 the other way; OnWholeCopy
    // chooses question 241 or 242 by the same value.
    connect(toLocal, &QPushButton::clicked, this, [this] { OnWholeCopy(0); });
    connect(toDevice, &QPushButton::clicked, this, [this] { OnWholeCopy(1); });
    connect(m_close, &QPushButton::clicked, this, &CConnexion::reject);
    connect(m_usersCombo, &QComboBox::currentIndexChanged, this,
            [this, associate](int index) { associate->setEnabled(index >= 0); });

    auto *transport = new QGridLayout;
    transport->addWidget(transportLabel, 0, 0);
    transport->addWidget(m_transport, 0, 1, 1, 2);
    transport->addWidget(usbLabel, 1, 0);
    transport->addWidget(m_usbPath, 1, 1);
    transport->addWidget(usbSelect, 1, 2);
    transport->setColumnStretch(1, 1);

    auto *pictures = new QHBoxLayout;
    pictures->addWidget(Control(DevicePicture));
    pictures->addWidget(Control(ConnectedPicture));
    pictures->addWidget(Control(WaitingPicture));
    pictures->addStretch(1);
    pictures->addWidget(m_state);
    pictures->addStretch(1);
    pictures->addWidget(Control(ComputerPicture));

    auto *user = new QHBoxLayout;
    user->addStretch(1);
    user->addWidget(m_user);
    user->addWidget(modify);
    user->addWidget(m_usersCombo, 1);
    user->addWidget(associate);
    user->addWidget(addUser);
    user->addStretch(1);

    auto *panes = new QHBoxLayout;
    panes->addWidget(m_devicePane, 1);
    auto *actions = new QVBoxLayout;
    actions->addStretch(1);
    actions->addWidget(synchronise);
    actions->addWidget(toLocal);
    actions->addWidget(toDevice);
    actions->addStretch(1);
    panes->addLayout(actions);
    panes->addWidget(m_localPane, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_close);
    ContextHelp::Install(this, DialogId);
    ContextHelp::AddButton(bottom, this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(transport);
    layout->addLayout(pictures);
    layout->addWidget(m_guidance);
    layout->addWidget(m_version);
    layout->addLayout(user);
    layout->addLayout(panes);
    layout->addWidget(m_identical);
    layout->addStretch(1);
    layout->addLayout(bottom);
    setMinimumWidth(640);
}

void CConnexion::FillUsers(int selectId)
{
    int selected = -1;
    // A negative selectId asks for no preferred user. ReadUserChoices reports through selected the
    // index of the one it finds.
    const QList<CUsers::Choice> choices = m_users.ReadUserChoices(selectId < 0 ? -1 : selectId, &selected);
    // The blocker keeps clear and addItem from firing the Associate lambda for each item, so the
    // button state is set once, by hand, at the end.
    const QSignalBlocker block(m_usersCombo);
    m_usersCombo->clear();
    for (const CUsers::Choice &choice : choices)
        m_usersCombo->addItem(choice.name, choice.id);
    // With selectId at -1 nothing is selected, even if ReadUserChoices reported an index.
    m_usersCombo->setCurrentIndex(selectId < 0 ? -1 : selected);
    Control(AssociateButton)->setEnabled(m_usersCombo->currentIndex() >= 0);
}

void CConnexion::OnDeviceNotice(int code)
{
    // Any notice makes the copy read by the last refresh unusable, so the next analysis copies the
    // device again.
    m_copyFresh = false;
    // Code 0 connects when not already connected; any other code disconnects a live connection.
    if (code == 0) {
        if (!m_exchange.IsConnected())
            m_exchange.Connect();
    } else if (m_exchange.IsConnected()) {
        m_exchange.Disconnect();
    }
    // During an analysis or a run the copies are in use: the state is read
    // again when they end.
    if (!m_running && !m_analysing)
        RefreshState();
}

void CConnexion::OnDeviceContentChanged()
{
    // During an analysis or a run the copies are in use (and the run writes
    // the device itself): the state is read again when they end.
    if (!m_running && !m_analysing)
        RefreshState();
}

bool CConnexion::LookForDevice()
{
    // Brings the connection into line with whether the folder is there now, in case a notice was
    // missed. Without a ready exchange no search is made.
    const bool present = Platform::DeviceFolder::StateOf(m_exchange.DeviceRoot()) == Platform::DeviceFolder::State::Present;
    if (present && !m_exchange.IsConnected())
        m_exchange.Connect();
    else if (!present && m_exchange.IsConnected())
        m_exchange.Disconnect();
    if (!m_exchange.IsReady())
        return false;
    // The search is repeated while it keeps looking in new places, at most four times. For
    // example, a first search reads A; A is followed and the search reads A and B; then A and B
    // are followed and the search reads A and B again, which equals what is followed, so the loop
    // stops. The result kept is that of the last search.
    bool found = m_exchange.LocateDeviceDatabase();
    // What the search read is followed from now on. Looked for again once
    // followed, the device shows what came before the watch began; what
    // comes after is told.
    for (int round = 0; round < 4; ++round) {
        const QStringList looked = m_exchange.LookedAt();
        if (round > 0 && looked == m_watcher->followed())
            break;
        m_watcher->Follow(looked);
        found = m_exchange.LocateDeviceDatabase();
    }
    return found;
}

void CConnexion::RefreshState()
{
    // Every value read before is reset first, so that nothing of an earlier device, user or
    // transport survives a refresh that fails part way.
    m_local = ConnexionState::Stamps();
    m_device = ConnexionState::Stamps();
    m_localShown = m_localHasSize = m_deviceShown = m_deviceCopyOk = m_deviceVersionRead = false;
    m_localVersion = m_deviceVersion = -1;
    m_copyFresh = false;
    m_copyDeviceMark.reset();
    // The associated user is cleared here and set again only when the device's user name can be
    // read below.
    m_exchange.SetAssociatedUser(-1, QString(), QString());
    const bool located = LookForDevice();
    const bool ready = m_exchange.IsReady();
    bool baseKnown = false;
    if (located) {
        baseKnown = true;
        if (m_exchange.ReadDeviceUserName())
            m_exchange.FindAssociatedUser(m_users);
    } else if (ready && m_exchange.GetTransport() == DeviceExchange::Transport::Device) {
        // The device program's base as last tried: its database was not found.
        baseKnown = false;
    }
    // Without a located device database neither pane is read, so both shown flags stay false from
    // the reset above.
    if (baseKnown) {
        RefreshLocalInfo();
        RefreshDeviceInfo();
    }
    // While a review waits, the stamps taken at analysis are compared with the ones just read. A
    // text id of 0 clears the warning.
    if (m_reviewPending && m_review) {
        const int text = ConnexionState::WarningText(m_snapshot, ready, CurrentSnapshot());
        m_review->SetMessage(text ? Platform::Texts::get(text) : QString());
    }
    // The watched paths follow the user and transport that this refresh resolved.
    WatchDatabases();
    UpdateControls();
}

void CConnexion::WatchDatabases()
{
    // All old paths are removed first, so that only the current user's and transport's files are
    // watched.
    if (!m_files->files().isEmpty())
        m_files->removePaths(m_files->files());
    QStringList paths;
    // Only existing files are added, since the watcher cannot follow a path that does not exist.
    if (!m_exchange.GetLocalDatabasePath().isEmpty() && QFileInfo(m_exchange.GetLocalDatabasePath()).isFile())
        paths << m_exchange.GetLocalDatabasePath();
    // The USB disk's database too: its owner may write it while a review
    // waits. The device folder's own watcher follows the device database.
    const QString device = m_exchange.GetTransport() == DeviceExchange::Transport::UsbDisk
                               ? m_exchange.UsbDatabasePath()
                               : QString();
    if (!device.isEmpty() && QFileInfo(device).isFile())
        paths << device;
    if (!paths.isEmpty())
        m_files->addPaths(paths);
}

void CConnexion::RefreshLocalInfo()
{
    // The lines are cleared first, so that an early return leaves no text from an earlier user.
    for (int line = 0; line < 3; ++line)
        m_localPane->SetLine(line, QString());
    // With no local user associated, the pane stays empty and m_localShown stays false.
    if (m_exchange.GetLocalUserId() < 0)
        return;
    m_localShown = true;
    const QString path = m_exchange.GetLocalDatabasePath();
    const QFileInfo file(path);
    // Text 253 tells that the user has no database file yet; no stamps or size are read.
    if (!file.isFile()) {
        m_localPane->SetLine(0, Platform::Texts::get(253));
        return;
    }
    // The upgrade comes before the stamps are read, so the version read is the current one.
    UpgradeLocalDatabase(path);
    // With the change counter, which a pending review's warning compares.
    m_local = SyncAnalysis::ReadStamps(path, QFileInfo(path).size(), &m_localVersion, true);
    // With no synchronisation stamp yet, the line shows the file's creation date; otherwise text
    // 209 and the last synchronisation.
    m_localPane->SetLine(0, m_local.sync.isEmpty()
                                ? CreatedText(file)
                                : Platform::Texts::get(209) + DateOf(m_local.sync));
    m_localPane->SetLine(1, m_local.change.isEmpty() ? QString() : Platform::Texts::get(208) + DateOf(m_local.change));
    m_localPane->SetLine(2, SizeText(m_local.size));
    m_localHasSize = true;
}

void CConnexion::UpgradeLocalDatabase(const QString &path)
{
    // A user not opened since this program was updated keeps a database of
    // an earlier version: brought up as opening the user would, so that
    // only a device of another version is told apart (599).
    int version = -1;
    {
        // The read-only connection is scoped so that it is closed before the writable one below
        // opens the same file.
        CBdD look(path, CBdD::ReadOnly);
        version = look.IsOpen() ? look.GetVersion() : -1;
    }
    // An unreadable file (-1), or one at the current version or later, is left as it is.
    if (version < 0 || version >= CBdD::CurrentVersion)
        return;
    CBdD db(path, CBdD::ExistingFile);
    if (db.IsOpen())
        db.UpdateDb();
}

QString CConnexion::WorkingCopy() const
{
    // While a review waits, its differences were taken from the device copy, so refreshes copy to
    // the pane file instead and never overwrite it.
    return DeviceExchange::WorkingFile(m_reviewPending ? DeviceExchange::PaneCopyFile : DeviceExchange::DeviceCopyFile);
}

void CConnexion::RefreshDeviceInfo()
{
    for (int line = 0; line < 3; ++line)
        m_devicePane->SetLine(line, QString());
    m_deviceShown = true;
    // A missing device file sets only the middle line, to text 436; the pane still counts as
    // shown.
    const QFileInfo file(m_exchange.DeviceDatabaseFile());
    if (!file.isFile()) {
        m_devicePane->SetLine(1, Platform::Texts::get(436));
        return;
    }
    const QString copy = WorkingCopy();
    // A copy stopped halfway (its journal beside it) would hold this one up.
    DeviceExchange::RemoveWorkingCopy(copy);
    std::optional<CDatabaseFile::ChangeMark> deviceMark;
    // An empty working path counts as a failed copy.
    if (copy.isEmpty() || !m_exchange.CopyDatabaseFromDevice(copy, &deviceMark)) {
        // No stale copy is ever analysed: a failed copy leaves none.
        if (!copy.isEmpty())
            QFile::remove(copy);
        // A file of a later program is told as such (the versions differ),
        // its version read from the device file itself.
        m_deviceVersion = m_exchange.RefusedVersion();
        // A version of -1 or below from RefusedVersion means none could be read.
        m_deviceVersionRead = m_deviceVersion >= 0;
        m_devicePane->SetLine(1, Platform::Texts::get(208) + Platform::Texts::get(173));
        return;
    }
    m_deviceCopyOk = true;
    // The analysis may compare this copy while nothing writes it.
    if (!m_reviewPending) {
        m_copyFresh = CDatabaseFile::ReadChangeCounter(copy, m_copyCounter);
        m_copyDeviceMark = deviceMark;
    }
    // The size shown is the device file's own, not the working copy's.
    m_device = SyncAnalysis::ReadStamps(copy, file.size(), &m_deviceVersion);
    // A pending review is warned of any commit to the device, also one in
    // the second its stamps already hold.
    m_device.mark = deviceMark;
    m_devicePane->SetLine(0, m_device.sync.isEmpty()
                                 ? CreatedText(file)
                                 : Platform::Texts::get(209) + DateOf(m_device.sync));
    m_devicePane->SetLine(1, m_device.change.isEmpty() ? QString() : Platform::Texts::get(208) + DateOf(m_device.change));
    m_devicePane->SetLine(2, SizeText(m_device.size));
}

ConnexionState::Input CConnexion::CurrentInput() const
{
    ConnexionState::Input in;
    in.usbMode = m_exchange.GetTransport() == DeviceExchange::Transport::UsbDisk;
    in.ready = m_exchange.IsReady();
    // The base counts as known only when ready, with a device base named and the device pane
    // filled by the last refresh.
    in.baseKnown = in.ready && !m_exchange.DeviceBase().isEmpty() && m_deviceShown;
    in.userId = m_exchange.GetLocalUserId();
    in.userName = m_exchange.GetUserFolder();
    in.localShown = m_localShown;
    in.localHasSize = m_localHasSize;
    in.deviceShown = m_deviceShown;
    in.deviceCopyOk = m_deviceCopyOk;
    in.deviceVersionRead = m_deviceVersionRead;
    in.localVersion = m_localVersion;
    in.deviceVersion = m_deviceVersion;
    in.local = m_local;
    in.device = m_device;
    in.reviewPending = m_reviewPending;
    // Without a review, the count is 0.
    in.reviewCount = m_review ? m_review->Count() : 0;
    // Busy reflects only the analysis, not a synchronisation run.
    in.busy = m_analysing;
    return in;
}

ConnexionState::Snapshot CConnexion::CurrentSnapshot() const
{
    return ConnexionState::Snapshot{m_exchange.DeviceUserName(), m_exchange.GetLocalUserId(), m_device, m_local};
}

void CConnexion::UpdateControls()
{
    const ConnexionState::Input in = CurrentInput();
    const ConnexionState::Controls c = ConnexionState::Compute(in);
    // Title 395 carries the review's count of differences; any other id gives plain text 394.
    setWindowTitle(c.titleId == 395 ? Platform::Formatter::sprintf(Platform::Texts::get(395), {in.reviewCount})
                                    : Platform::Texts::get(394));
    // While the review is shown, the dialog's own transport, pictures and state give way to it.
    const bool dialog = !c.reviewShown;
    m_state->setText(Platform::Texts::get(c.stateTextId));
    m_state->setVisible(dialog && c.showState);
    Control(TransportCombo)->setVisible(dialog);
    Control(TransportLabel)->setVisible(dialog);
    for (int id : {int(UsbPathEdit), int(UsbPathLabel), int(UsbSelectButton)})
        Control(id)->setVisible(dialog && c.showUsbPath);
    Control(DevicePicture)->setVisible(dialog);
    Control(ComputerPicture)->setVisible(dialog);
    Control(ConnectedPicture)->setVisible(c.showConnected);
    Control(WaitingPicture)->setVisible(c.showWaiting);
    QString guidance;
    // An unknown user gets two texts on separate lines; otherwise the single guidance text, if
    // any.
    if (c.guidanceUnknownUser)
        guidance = Platform::Texts::get(442) + u'\n' + Platform::Texts::get(246);
    else if (c.guidanceId)
        guidance = Platform::Texts::get(c.guidanceId);
    m_guidance->setText(guidance);
    m_guidance->setVisible(!guidance.isEmpty());
    m_version->setText(c.versionsDiffer ? Platform::Texts::get(470) : QString());
    m_version->setVisible(c.versionsDiffer);
    m_user->setText(Platform::Formatter::sprintf(Platform::Texts::get(443), {in.userName}));
    m_user->setVisible(c.showUser);
    Control(ModifyButton)->setVisible(c.showUser);
    for (int id : {int(UsersCombo), int(AssociateButton), int(AddUserButton)})
        Control(id)->setVisible(c.showUserChoice);
    m_localPane->setVisible(c.showLocalPane);
    m_devicePane->setVisible(c.showDevicePane);
    for (int id : {int(SynchroniseButton), int(CopyToLocalButton), int(CopyToDeviceButton)})
        Control(id)->setVisible(c.showActions);
    Control(SynchroniseButton)->setEnabled(c.synchroniseEnabled);
    Control(CopyToLocalButton)->setEnabled(c.copyToLocalEnabled);
    Control(CopyToDeviceButton)->setEnabled(c.copyToDeviceEnabled);
    m_identical->setText(c.identical ? Platform::Texts::get(245) : QString());
    // The identical line has room only when both panes are visible.
    m_identical->setVisible(c.showLocalPane && c.showDevicePane);
    m_close->setVisible(c.closeShown);
    // Close is disabled during analysis, as closeEvent and reject also refuse to close then.
    m_close->setEnabled(!m_analysing);
}

void CConnexion::Warn(int textId)
{
    RichMessageBox(MessageBoxType::Ok | MessageBoxType::IconExclamation, this, Platform::Texts::get(textId),
                   Platform::Texts::get(173));
}

void CConnexion::OnAssociate()
{
    const int id = m_usersCombo->currentData().toInt();
    tUsers user;
    // A missing selection stops the check before any lookup. A user that cannot be loaded, or a
    // name the device will not take, gives warning 444 and no refresh.
    if (m_usersCombo->currentIndex() < 0 || !m_users.LoadUserById(user, id) || !m_exchange.WriteDeviceUserName(user.Nom)) {
        Warn(444);
        return;
    }
    RefreshState();
}

void CConnexion::OnModify()
{
    int id = m_exchange.GetLocalUserId();
    const int before = id;
    // Nothing is written when the hook is absent, when it declines, or when the same user comes
    // back; the refresh below runs either way.
    if (m_hooks.chooseUser && m_hooks.chooseUser(id) && id != before) {
        tUsers user;
        if (!m_users.LoadUserById(user, id) || !m_exchange.WriteDeviceUserName(user.Nom))
            Warn(444);
    }
    RefreshState();
    // The combo is filled after the refresh, which is what resolves the associated user to
    // preselect.
    FillUsers(m_exchange.GetLocalUserId());
}

void CConnexion::OnAddUser()
{
    if (!m_hooks.addUser)
        return;
    const int id = m_hooks.addUser(this);
    if (id < 0)
        return;
    m_usersAdded = true;
    FillUsers(id);
}

void CConnexion::OnTransportChanged()
{
    // Device is chosen only when both items exist and the first is current.
    const bool device = m_transport->count() == 2 && m_transport->currentIndex() == 0;
    Platform::Settings().setInt(u"Synchronisation", u"", u"Wmdc", device ? 1 : 0);
    m_exchange.SetTransport(device ? DeviceExchange::Transport::Device : DeviceExchange::Transport::UsbDisk);
    if (!device) {
        // A USB path whose file is gone is dropped and the drives scanned again. The field then
        // shows whatever the scan found, possibly nothing.
        if (!QFileInfo(m_exchange.UsbDatabasePath()).isFile()) {
            m_exchange.SetUsbDatabasePath(QString());
            m_exchange.ScanUsbDrives();
        }
        m_usbPath->setText(m_exchange.UsbDatabasePath());
    }
    RefreshState();
}

void CConnexion::OnSelectUsbFile()
{
    const QString current = m_exchange.UsbDatabasePath();
    const QString folder = QFileInfo(current).isFile() ? QFileInfo(current).absolutePath() : QString();
    QString path;
    // A hook takes the place of the file dialog. Without one, a true result from
    // UnattendedDialogs::Report opens no dialog, leaving the path empty and changing nothing.
    if (m_hooks.chooseUsbFile)
        path = m_hooks.chooseUsbFile(this, folder);
    else if (!UnattendedDialogs::Report(QStringLiteral("file dialog to open the device's database")))
        path = QFileDialog::getOpenFileName(this, QString(), folder + QStringLiteral("/Zarvo.sdb"),
                                            QStringLiteral("Zarvo.sdb (Zarvo.sdb)"));
    if (path.isEmpty())
        return;
    // A nonzero result is the id of the text that explains the refusal; the path is then neither
    // taken nor saved.
    if (const int text = ConnexionState::CheckUsbPath(path)) {
        Warn(text);
        return;
    }
    m_exchange.SetUsbDatabasePath(path);
    m_usbPath->setText(path);
    // The path is saved only once it has been accepted.
    Platform::Settings().setString(u"Synchronisation", u"", u"UsbFile", path);
    RefreshState();
}

void CConnexion::OnWholeCopy(int direction)
{
    const int question = direction == 0 ? 241 : 242;
    if (RichMessageBox(MessageBoxType::YesNo | MessageBoxType::IconQuestion, this, Platform::Texts::get(question),
                       Platform::Texts::get(166))
        != MessageBoxAnswer::Yes)
        return;
    // The USB path in use is remembered before the copy, as a synchronisation also does.
    if (m_exchange.GetTransport() == DeviceExchange::Transport::UsbDisk)
        Platform::Settings().setString(u"Synchronisation", u"", u"UsbFile", m_exchange.UsbDatabasePath());
    DeviceExchange::WholeCopyOptions options;
    // Without hooks, a backup is made first, no shared folder is passed, and the user is not the
    // program's current one.
    options.backupFirst = m_hooks.backupFirst ? m_hooks.backupFirst() : true;
    options.sharedFolder = m_hooks.sharedFolder ? m_hooks.sharedFolder() : QString();
    // The flag is true only when the hook exists and names the same user as the local side.
    options.currentUser = m_hooks.currentUserId && m_hooks.currentUserId() == m_exchange.GetLocalUserId();
    const DeviceExchange::WholeCopyResult result = m_exchange.CopyWholeDatabase(direction, options);
    RichMessageBox(MessageBoxType::Ok
                       | (result == DeviceExchange::WholeCopyResult::Copied ? MessageBoxType::IconAsterisk
                                                                             : MessageBoxType::IconExclamation),
                   this, Platform::Texts::get(DeviceExchange::TextId(result)), Platform::Texts::get(394));
    if (result == DeviceExchange::WholeCopyResult::Copied) {
        // Both sides hold the same file now: nothing of a stopped run of
        // this database is left to finish.
        SyncPendingDatabase::DropFor(m_exchange.GetLocalUserId(), m_exchange.GetLocalDatabasePath());
        // Closes at once.
        accept();
        return;
    }
    RefreshState();
}

void CConnexion::OnSynchronise()
{
    // A second click during an analysis, a waiting review or a run is ignored.
    if (m_analysing || m_reviewPending || m_running)
        return;
    if (m_exchange.GetTransport() == DeviceExchange::Transport::UsbDisk)
        Platform::Settings().setString(u"Synchronisation", u"", u"UsbFile", m_exchange.UsbDatabasePath());
    SyncAnalysis::Input input;
    input.exchange = m_exchange;
    input.copyPath = DeviceExchange::WorkingFile(DeviceExchange::DeviceCopyFile);
    input.localPath = m_exchange.GetLocalDatabasePath();
    input.userId = m_exchange.GetLocalUserId();
    // The copy made by the last refresh is offered with the counter and device mark read with it.
    // The flag is cleared just below, so such a copy is offered at most once.
    input.copyAtHand = m_copyFresh;
    input.copyCounter = m_copyCounter;
    input.copyDeviceMark = m_copyDeviceMark;
    if (const CConfiguration *config = CAppData::Configuration())
        input.formats = *config;
    input.minimumMs = g_minimumAnalysisMs;
    m_copyFresh = false;

    SyncAnalysis::Result result;
    m_analysing = true;
    // Controls are recomputed with m_analysing set, which disables Close before the progress
    // dialog runs.
    UpdateControls();
    {
        const QString title = Platform::Texts::get(277);
        // The progress dialog is scoped so that it is gone before AnalysisEnded may open a review
        // or a run.
        CProgressDlg progress(
            this,
            [&input, &result, title](ProgressDlgShared &shared) -> quint8 {
                // Also in the window: a desktop may show no title bars.
                shared.SendText(title);
                result = SyncAnalysis::Run(input, &shared);
                // The worker returns 1 when the analysis compared both sides and 2 for any other
                // outcome.
                return result.outcome == SyncAnalysis::Outcome::Differences
                               || result.outcome == SyncAnalysis::Outcome::NoDifference
                           ? 1
                           : 2;
            },
            nullptr, title, true);
        // A modal result above 0xFFFF is taken as a cancellation, whatever the worker set.
        if (progress.DoModal() > 0xFFFF)
            result.outcome = SyncAnalysis::Outcome::Cancelled;
    }
    m_analysing = false;
    AnalysisEnded(std::move(result));
}

void CConnexion::AnalysisEnded(SyncAnalysis::Result result)
{
    // The stamps the analysis read are kept. A waiting review's warning compares against them, and
    // a later run takes the local counter and device mark from them.
    m_snapshot = ConnexionState::Snapshot{m_exchange.DeviceUserName(), m_exchange.GetLocalUserId(), result.device,
                                          result.local};
    // A stopped run compared afresh: the user learns why it could not be
    // finished before the differences are shown.
    const QString notFinished = SyncAnalysis::NotFinishedMessage(result);
    // The message is shown only when the analysis went as far as comparing; other outcomes carry
    // their own messages below.
    if (!notFinished.isEmpty()
        && (result.outcome == SyncAnalysis::Outcome::Differences
            || result.outcome == SyncAnalysis::Outcome::NoDifference)) {
        RichMessageBox(MessageBoxType::Ok | MessageBoxType::IconExclamation, this, notFinished,
                       Platform::Texts::get(394));
        // A record that is not this database's is told once.
        SyncAnalysis::Told(result);
    }
    switch (result.outcome) {
    case SyncAnalysis::Outcome::Differences: {
        // Any earlier review is deleted later, since it may still be handling an event.
        if (m_review)
            m_review->deleteLater();
        m_review = new CViewSynchro(m_host);
        m_review->SetAssociatedUserId(m_exchange.GetLocalUserId());
        m_review->SetMessage(QString());
        m_review->TakeDifferences(DeviceExchange::WorkingFile(DeviceExchange::DeviceCopyFile),
                                  m_exchange.GetLocalDatabasePath(), std::move(result.list), result.count);
        // Both handlers capture this dialog; the destructor and RunSynchronisation clear them.
        m_review->SetSynchroniseRunner([this](CViewSynchro &view) { RunSynchronisation(&view.List()); });
        m_review->SetCancelHandler([this] {
            m_reviewPending = false;
            ComeBack();
            RefreshState();
        });
        // The flag is set before the refresh, so that the refresh copies to the pane file and
        // computes the review's title and layout.
        m_reviewPending = true;
        m_review->Open();
        hide();
        RefreshState();
        break;
    }
    case SyncAnalysis::Outcome::NoDifference:
        // Nothing differs: the run still carries the favourite order over
        // and aligns the stamps of both sides.
        RunSynchronisation(nullptr);
        break;
    case SyncAnalysis::Outcome::Finished:
        // The local database now holds what the stopped run wrote to the
        // device: as after any run, the undo history and the network copy
        // no longer describe it.
        if (m_hooks.currentUserId && m_hooks.currentUserId() == m_exchange.GetLocalUserId() && m_hooks.emptyUndo)
            m_hooks.emptyUndo();
        DeviceExchange::RemoveSharedCopy(m_hooks.sharedFolder ? m_hooks.sharedFolder() : QString(),
                                         m_exchange.GetUserFolder());
        RichMessageBox(MessageBoxType::Ok | MessageBoxType::IconAsterisk, this, Platform::Texts::get(FinishedText),
                       Platform::Texts::get(394));
        RefreshState();
        break;
    case SyncAnalysis::Outcome::Cancelled:
        Warn(372);
        RefreshState();
        break;
    case SyncAnalysis::Outcome::Failed:
        RichMessageBox(MessageBoxType::Ok | MessageBoxType::IconExclamation, this, SyncAnalysis::FailedMessage(result),
                       Platform::Texts::get(173));
        RefreshState();
        break;
    }
    emit analysisEnded();
}

void CConnexion::RunSynchronisation(const SyncReviewList *list)
{
    SyncFileStages::Setup setup;
    setup.localPath = m_exchange.GetLocalDatabasePath();
    setup.copyPath = DeviceExchange::WorkingFile(DeviceExchange::DeviceCopyFile);
    setup.list = list;
    setup.exchange = m_exchange;
    // The counter and mark come from the analysis snapshot, not the latest refresh, so the run can
    // detect changes made after the comparison.
    setup.localCounter = m_snapshot.local.counter;
    setup.deviceMark = m_snapshot.device.mark;
    setup.userId = m_exchange.GetLocalUserId();
    setup.sharedFolder = m_hooks.sharedFolder ? m_hooks.sharedFolder() : QString();
    setup.userName = m_exchange.GetUserFolder();
    if (m_hooks.currentUserId && m_hooks.currentUserId() == m_exchange.GetLocalUserId())
        setup.emptyUndo = m_hooks.emptyUndo;
    m_running = true;
    {
        // With a review waiting, the run's dialog is parented to the review, which is the window
        // on screen while this one is hidden.
        CDlgSynchro run(setup, m_review && m_reviewPending ? static_cast<QWidget *>(m_review) : this);
        run.exec();
    }
    m_running = false;
    // The review is over whatever the run's result. The cancel handler is dropped before
    // EndReview, so the dialog is brought back only by ComeBack below.
    m_reviewPending = false;
    if (m_review) {
        m_review->SetCancelHandler({});
        m_review->EndReview();
    }
    ComeBack();
    RefreshState();
    emit runEnded();
}

void CConnexion::ComeBack()
{
    // Shown again after the review in the main window, which had the
    // keyboard: the dialog takes it back, or Escape and every key would
    // still go to the main window until the user clicked the dialog.
    show();
    raise();
    activateWindow();
}

void CConnexion::closeEvent(QCloseEvent *event)
{
    // Closing during an analysis is refused, since the working copies and the progress dialog are
    // still in use.
    if (m_analysing) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void CConnexion::done(int result)
{
    // However it closes (Fermer, the window's close, a whole copy): the
    // working copies hold the user's whole data and go with the dialog.
    SaveWindowPosition(this, QStringLiteral("Connexion"));
    // Reached by accept and by reject alike, so every way of closing removes the working copies.
    DeviceExchange::RemoveWorkingCopies();
    QDialog::done(result);
}

void CConnexion::reject()
{
    if (m_analysing)
        return;
    // With a review waiting, Escape or Close cancels the review instead of closing. The review's
    // cancel handler then brings the dialog back and refreshes it.
    if (m_reviewPending) {
        if (m_review)
            m_review->Cancel();
        return;
    }
    QDialog::reject();
}
