#include "DeletedRecordStart.h"

#include "CAppData.h"
#include "CBdD.h"
#include "CProjectStore.h"
#include "Formatter.h"
#include "MessageBoxParams.h"
#include "RichMessageBox.h"
#include "Texts.h"
#include "WriteFailureBox.h"

namespace DeletedRecordStart {

namespace {

constexpr int InformationCaption = 222;

// The favourite as the lists name an untitled one: its project and its
// activity, a deleted one marked.
QString untitledName(const std::vector<tDeletedRecord> &deleted, int project, int activity)
{
    const CProjectStore *store = CAppData::ProjectStore();
    QString projectName = store ? store->EntryProjectFullName(project) : QString();
    QString activityName = store ? store->EntryActivityName(activity) : QString();
    for (const tDeletedRecord &record : deleted) {
        if (record.kind == DeletedName::Kind::Project && projectName.isEmpty())
            projectName = record.MarkedName();
        else if (record.kind == DeletedName::Kind::Activity && activityName.isEmpty())
            activityName = record.MarkedName();
    }
    if (projectName.isEmpty())
        return activityName;
    if (activityName.isEmpty())
        return projectName;
    return Platform::Formatter::sprintf(u"%s - %s", {projectName, activityName});
}

} // namespace

QString Message(const std::vector<tDeletedRecord> &deleted, int favoriteId, const QString &title, int project,
                int activity)
{
    const QString sentences = tDeletedRecord::Sentences(deleted);
    if (favoriteId == -1)
        return Platform::Formatter::sprintf(Platform::Texts::get(TextRecent), {sentences});
    const QString name = title.isEmpty() ? untitledName(deleted, project, activity) : title;
    return Platform::Formatter::message(Platform::Texts::get(TextFavourite), {name, sentences});
}

bool MayStart(QWidget *owner, int project, int activity, int rate, int favoriteId, const QString &title,
              const std::function<bool(int)> &editFavourite)
{
    std::vector<tDeletedRecord> deleted;
    bool read = false;
    {
        CBdD db;
        read = db.ReadDeletedRecords(project, activity, rate, deleted);
    }
    if (!read) {
        ShowEntryWriteFailure(owner);
        return false;
    }
    if (deleted.empty())
        return true;
    const QString text = Message(deleted, favoriteId, title, project, activity);
    const QString caption = Platform::Texts::get(InformationCaption);
    if (favoriteId == -1) {
        RichMessageBox(MessageBoxType::IconExclamation, owner, text, caption);
        return false;
    }
    MessageBoxParams params;
    InitMessageBoxParams(params);
    params.customButtonsId = TextFavouriteButtons;
    // Escape is the second button's: nothing done.
    params.customEscape = 2;
    if (RichMessageBox(MessageBoxType::IconExclamation, owner, text, caption, &params) == MessageBoxAnswer::Custom1
        && editFavourite)
        editFavourite(favoriteId);
    return false;
}

} // namespace DeletedRecordStart
