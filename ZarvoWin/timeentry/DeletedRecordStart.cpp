#include "DeletedRecordStart.h"

#include "CAppData.h"
#include "CBdD.h"
#include "CProjectStore.h"
#include "Formatter.h"
#include "MessageBoxParams.h"
#include "RichMessageBox.h"
#include "Texts.h"
#include "WriteFailureBox.h"

#include <QStringList>

namespace DeletedRecordStart {

QString Message(const std::vector<tDeletedRecord> &deleted, const tStart &start, const tTacheFull &entry)
{
    using Platform::Formatter;
    const QString sentences = tDeletedRecord::Sentences(deleted);
    const CProjectStore *store = CAppData::ProjectStore();
    switch (start.source) {
    case Source::Recent: return Formatter::sprintf(Platform::Texts::get(TextRecent), {sentences});
    case Source::Copy: return Formatter::sprintf(Platform::Texts::get(TextEntryCopy), {sentences});
    case Source::Record: {
        // What the user chose, as the tree names it: the project, the
        // project and its activity, or the activity.
        QStringList names;
        if (store && start.project > 0)
            names << store->EntryProjectFullName(start.project);
        if (store && start.activity > 0)
            names << store->EntryActivityName(start.activity);
        return Formatter::message(Platform::Texts::get(TextRecord), {names.join(QStringLiteral(" - ")), sentences});
    }
    case Source::Favourite: break;
    }
    // An untitled favourite is named as the lists name it.
    const QString name = !entry.Title.isEmpty() ? entry.Title
        : store                                 ? store->CombinationName(entry.IdProjet, entry.IdActivite, deleted)
                                                : QString();
    return Formatter::message(Platform::Texts::get(TextFavourite), {name, sentences});
}

bool ReadDeleted(QWidget *owner, const tTacheFull &entry, std::vector<tDeletedRecord> &deleted)
{
    bool read = false;
    {
        CBdD db;
        read = db.ReadDeletedRecords(entry.IdProjet, entry.IdActivite, entry.IdTauxHoraire, deleted);
    }
    if (!read)
        ShowEntryWriteFailure(owner);
    return read;
}

namespace {

constexpr int InformationCaption = 222;

// The favourite as the editor left it, into `entry`; false when it is gone.
bool readFavourite(int favoriteId, tTacheFull &entry)
{
    CBdD db;
    return db.GetFavorite(favoriteId, entry.IdProjet, entry.IdActivite, entry.IdTauxHoraire, entry.Title);
}

} // namespace

bool MayStart(QWidget *owner, tTacheFull &entry, const tStart &start, const std::function<bool(int)> &editFavourite)
{
    for (;;) {
        std::vector<tDeletedRecord> deleted;
        if (!ReadDeleted(owner, entry, deleted))
            return false;
        if (deleted.empty())
            return true;
        const QString text = Message(deleted, start, entry);
        const QString caption = Platform::Texts::get(InformationCaption);
        if (start.source != Source::Favourite) {
            RichMessageBox(MessageBoxType::IconExclamation, owner, text, caption);
            return false;
        }
        MessageBoxParams params;
        InitMessageBoxParams(params);
        params.customButtonsId = TextFavouriteButtons;
        // Escape is the second button's: nothing done.
        params.customEscape = 2;
        if (RichMessageBox(MessageBoxType::IconExclamation, owner, text, caption, &params)
                != MessageBoxAnswer::Custom1
            || !editFavourite || !editFavourite(start.favoriteId))
            return false;
        // The favourite was edited for this very start: it goes on with
        // what the favourite names now, once it names live records.
        tTacheFull edited = entry;
        if (!readFavourite(start.favoriteId, edited))
            return false;
        entry.IdProjet = edited.IdProjet;
        entry.IdActivite = edited.IdActivite;
        entry.IdTauxHoraire = edited.IdTauxHoraire;
        entry.Title = edited.Title;
    }
}

} // namespace DeletedRecordStart
