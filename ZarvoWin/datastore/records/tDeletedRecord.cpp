#include "tDeletedRecord.h"

#include "Formatter.h"
#include "Texts.h"

#include <QStringList>

namespace {

// By kind: project, activity, rate.
// "Le projet « %s » a été supprimé.", "L'activité « %s » a été supprimée.",
// "Le taux horaire « %s » a été supprimé."
const Platform::TextId NamedSentences[] = {27100, 27101, 27102};
// "Son projet a été supprimé.", and so on, for a record that has no row.
const Platform::TextId GoneSentences[] = {27103, 27104, 27105};
} // namespace

QString tDeletedRecord::MarkedName() const
{
    if (name.isEmpty())
        return DeletedName::Vanished(kind);
    return DeletedName::Marked(kind, name);
}

QString tDeletedRecord::Sentence() const
{
    if (name.isEmpty())
        return Platform::Texts::get(GoneSentences[int(kind)]);
    return Platform::Formatter::sprintf(Platform::Texts::get(NamedSentences[int(kind)]), {name});
}

QString tDeletedRecord::Sentences(const std::vector<tDeletedRecord> &records)
{
    QStringList lines;
    for (const tDeletedRecord &record : records)
        lines << record.Sentence();
    return lines.join(u'\n');
}

QString tDeletedRecord::Label(QString text, const std::vector<tDeletedRecord> &records, unsigned shown)
{
    for (const tDeletedRecord &record : records) {
        if (shown & ShownKind(record.kind))
            continue;
        text = text.isEmpty() ? record.MarkedName()
                              : Platform::Formatter::sprintf(u"%s - %s", {text, record.MarkedName()});
    }
    return text;
}
