/*
 * Builds the two parts of an entry's tooltip: one part names the entry by its title, project and
 * activity, and the other gives its start, end, duration and notes. CommandToolTip splits a
 * command's text into the same two parts at its first line break. A missing store leaves the
 * project and activity labels with no name after them.
 */
#include "EntryToolTip.h"

#include "CConfiguration.h"
#include "CProjectStore.h"

tEntryTip EntryToolTip(const tTacheFull &entry, const CProjectStore *store, const CConfiguration &config,
                       const tEntryBoxTexts &texts, qint64 now)
{
    tEntryTip tip;
    if (!entry.Title.isEmpty())
        tip.label = entry.Title + u'\n';
    tip.label += texts.project;
    // A deleted project or activity keeps its name, marked as deleted.
    if (const QString project = store ? store->EntryProjectFullName(entry.IdProjet) : QString(); !project.isEmpty())
        tip.label += u' ' + project;
    tip.label += u'\n' + texts.activity;
    if (const QString activity = store ? store->EntryActivityName(entry.IdActivite) : QString(); !activity.isEmpty())
        tip.label += u' ' + activity;

    // A running entry (Fin 0) shows the running text as its end, and its duration counts up to
    // `now`: with Debut 1000 and now 6400, FormatDuration gets 5400.
    const bool running = entry.Fin == 0;
    tip.description = texts.start + u' ' + config.FormatDate(entry.Debut, true, true) + u'\n' + texts.end + u' '
                      + (running ? texts.running : config.FormatDate(entry.Fin, true, true)) + u'\n'
                      + texts.duration + u' ' + config.FormatDuration((running ? now : entry.Fin) - entry.Debut);
    if (!entry.Notes.isEmpty())
        tip.description += QStringLiteral("\n\n") + entry.Notes;
    return tip;
}

tEntryTip CommandToolTip(const QString &text)
{
    // The text after the first break goes first in the tip and the first line second:
    // "Save\nWrites it" gives "Writes it" and "Save". A text with no break is kept whole, with an
    // empty second part.
    const qsizetype lineBreak = text.indexOf(u'\n');
    if (lineBreak < 0)
        return {text, QString()};
    return {text.mid(lineBreak + 1), text.left(lineBreak)};
}
