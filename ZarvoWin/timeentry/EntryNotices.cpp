/*
 * Builds and shows the notices about time entries: the entries that a new start cut or deleted,
 * and the running entries a stop refused to end. Each Tell function builds its text through the
 * matching Text function and shows a box only when that text is not empty. Entries are named
 * through EntryName: their title, else their project and activity names from the project store.
 */
#include "EntryNotices.h"

#include "CAppData.h"
#include "CProjectStore.h"
#include "Formatter.h"
#include "LocalTime.h"
#include "MessageBoxParams.h"
#include "RichMessageBox.h"
#include "Texts.h"

#include <QLocale>
#include <QStringList>

namespace EntryNotices {

namespace {

// The main program's name, the caption of its notices.
constexpr int TextProgramName = 128;
constexpr int TextError = 173;

QString clockText(qint64 time)
{
    // Stored times go through local time first, so the clock matches what the user saw.
    return Platform::LocalTime::toLocal(time).toString(QStringLiteral("HH:mm"));
}

} // namespace

QString EntryName(const tTacheFull &entry)
{
    if (!entry.Title.isEmpty())
        return entry.Title;
    QStringList names;
    if (const CProjectStore *store = CAppData::ProjectStore()) {
        if (entry.IdProjet != -1)
            names << store->EntryProjectFullName(entry.IdProjet);
        if (entry.IdActivite != -1)
            names << store->EntryActivityName(entry.IdActivite);
    }
    // Empty names are dropped, so a missing project or activity leaves no dangling separator; with
    // no store and no title the name is empty.
    names.removeAll(QString());
    return names.join(QStringLiteral(" / "));
}

QString CutAtStartText(const std::vector<tTacheFull> &cut, qint64 start)
{
    using Platform::Formatter;
    QStringList sentences;
    for (const tTacheFull &entry : cut) {
        // An entry that began before `start` gets the cut sentence (its end and `start`); one
        // beginning at or after it gets the deleted sentence with its own start and end. For
        // example, with `start` at 09:30, an entry from 09:00 to 10:00 is cut and one from 09:45
        // to 10:15 is deleted.
        if (entry.Debut < start)
            sentences << Formatter::message(Platform::Texts::get(TextMeetingCut),
                                            {EntryName(entry), clockText(entry.Fin), clockText(start)});
        else
            sentences << Formatter::message(Platform::Texts::get(TextMeetingDeleted),
                                            {EntryName(entry), clockText(entry.Debut), clockText(entry.Fin)});
    }
    return sentences.join(u'\n');
}

QString StopRefusalText(const CBdD::tStopResult &result)
{
    using Platform::Formatter;
    if (result.refusal == CBdD::StopRefusal::None || result.refused.empty())
        return QString();
    QStringList names;
    qint64 start = 0;
    {
        CBdD db;
        // Ids that no longer read are left out of the list; `start` is taken from the first entry
        // read with a non-zero start.
        for (int id : result.refused) {
            tTacheFull entry;
            if (db.GetTimeEntry(entry, id)) {
                names << EntryName(entry);
                if (start == 0)
                    start = entry.Debut;
            }
        }
    }
    const QString list = names.join(QStringLiteral(", "));
    // A damaged start names only the entries; any other refusal also gives the date and clock of
    // that start.
    if (result.refusal == CBdD::StopRefusal::DamagedStart)
        return Formatter::message(Platform::Texts::get(TextDamagedStart), {list});
    const QDateTime when = Platform::LocalTime::toLocal(start);
    return Formatter::message(Platform::Texts::get(TextStartsLater),
                              {list, QLocale().toString(when.date(), QLocale::ShortFormat), clockText(start)});
}

void TellCutAtStart(QWidget *owner, const std::vector<tTacheFull> &cut, qint64 start)
{
    const QString text = CutAtStartText(cut, start);
    if (!text.isEmpty())
        RichMessageBox(MessageBoxType::IconAsterisk, owner, text, Platform::Texts::get(TextProgramName));
}

void TellStopRefused(QWidget *owner, const CBdD::tStopResult &result)
{
    const QString text = StopRefusalText(result);
    if (!text.isEmpty())
        RichMessageBox(MessageBoxType::IconExclamation, owner, text, Platform::Texts::get(TextError));
}

} // namespace EntryNotices
