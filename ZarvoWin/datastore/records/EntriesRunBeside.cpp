/*
 * Reads and writes the ';'-joined id list of the info row; since a set keeps the ids sorted and
 * unique, what Format writes parses back to the same set.
 */
#include "EntriesRunBeside.h"

#include <QStringList>

std::set<int> EntriesRunBeside::Parse(QStringView value)
{
    std::set<int> ids;
    for (QStringView part : value.split(u';', Qt::SkipEmptyParts)) {
        bool number = false;
        const int id = part.trimmed().toInt(&number);
        if (number && id > 0)
            ids.insert(id);
    }
    return ids;
}

QString EntriesRunBeside::Format(const std::set<int> &ids)
{
    QStringList parts;
    for (int id : ids)
        parts << QString::number(id);
    return parts.join(u';');
}
