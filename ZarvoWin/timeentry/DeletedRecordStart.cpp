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

QString Message(const std::vector<tDeletedRecord> &deleted, int favoriteId, const QString &title, int project,
                int activity)
{
    const QString sentences = tDeletedRecord::Sentences(deleted);
    if (favoriteId == -1)
        return Platform::Formatter::sprintf(Platform::Texts::get(TextRecent), {sentences});
    // An untitled favourite is named as the lists name it.
    const CProjectStore *store = CAppData::ProjectStore();
    const QString name = !title.isEmpty() ? title
        : store                           ? store->CombinationName(project, activity, deleted)
                                          : QString();
    return Platform::Formatter::message(Platform::Texts::get(TextFavourite), {name, sentences});
}

namespace {

constexpr int InformationCaption = 222;

// What the combination names that is deleted, read in the file as it is
// now; false, the failure told, when the read failed.
bool readDeleted(QWidget *owner, int project, int activity, int rate, std::vector<tDeletedRecord> &deleted)
{
    bool read = false;
    {
        CBdD db;
        read = db.ReadDeletedRecords(project, activity, rate, deleted);
    }
    if (!read)
        ShowEntryWriteFailure(owner);
    return read;
}

} // namespace

bool MayStart(QWidget *owner, int project, int activity, int rate, int favoriteId, const QString &title,
              const std::function<bool(int)> &editFavourite)
{
    std::vector<tDeletedRecord> deleted;
    if (!readDeleted(owner, project, activity, rate, deleted))
        return false;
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

bool MayCopy(QWidget *owner, int project, int activity, int rate)
{
    std::vector<tDeletedRecord> deleted;
    if (!readDeleted(owner, project, activity, rate, deleted))
        return false;
    if (deleted.empty())
        return true;
    RichMessageBox(MessageBoxType::IconExclamation, owner,
                   Platform::Formatter::sprintf(Platform::Texts::get(TextEntryCopy),
                                                {tDeletedRecord::Sentences(deleted)}),
                   Platform::Texts::get(InformationCaption));
    return false;
}

} // namespace DeletedRecordStart
