#include "MarkedTextFit.h"

#include "UiUtilities.h"

#include <QFontMetrics>

namespace MarkedTextFit {

QString Fit(const QFontMetrics &metrics, const QString &text, const std::vector<tDeletedRecord> &deleted, int width)
{
    const auto fits = [&metrics, width](const QString &candidate) {
        return metrics.horizontalAdvance(candidate) <= width;
    };
    if (fits(text))
        return text;
    QString fitted = text;
    bool marked = false;
    // First each stored name is shortened inside its mark, as far as the
    // text needs.
    for (const tDeletedRecord &record : deleted) {
        const QString whole = record.MarkedName();
        const qsizetype at = fitted.indexOf(whole);
        if (at < 0)
            continue;
        marked = true;
        // A record gone from the file is named by its mark alone.
        if (record.name.isEmpty())
            continue;
        const auto withName = [&](int nameWidth) {
            const QString shorter = EllipsizeText(metrics, record.name, nameWidth, true);
            return fitted.left(at) + DeletedName::Marked(record.kind, shorter) + fitted.mid(at + whole.size());
        };
        int low = 0;
        int high = metrics.horizontalAdvance(record.name);
        if (!fits(withName(low))) {
            fitted = withName(low);
            continue;
        }
        // The widest name that lets the text fit: the text grows with the
        // room given to the name.
        while (low < high) {
            const int middle = (low + high + 1) / 2;
            if (fits(withName(middle)))
                low = middle;
            else
                high = middle - 1;
        }
        return withName(low);
    }
    if (!marked)
        return EllipsizeText(metrics, text, width, true);
    // Then the names cut down to nothing go: their marks alone stay.
    for (const tDeletedRecord &record : deleted) {
        if (record.name.isEmpty())
            continue;
        const QString least = DeletedName::Marked(record.kind, EllipsizeText(metrics, record.name, 0, true));
        const qsizetype at = fitted.indexOf(least);
        if (at < 0)
            continue;
        fitted.replace(at, least.size(), DeletedName::Vanished(record.kind));
        if (fits(fitted))
            return fitted;
    }
    // Last, the text is cut where it loses no mark it can keep: at its end
    // when it starts with one, else at its start.
    bool markFirst = false;
    for (const tDeletedRecord &record : deleted)
        markFirst = markFirst || fitted.startsWith(DeletedName::Vanished(record.kind));
    return EllipsizeText(metrics, fitted, width, markFirst);
}

} // namespace MarkedTextFit
