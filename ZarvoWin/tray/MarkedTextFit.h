#pragma once
#include "tDeletedRecord.h"

#include <QString>

#include <vector>

class QFontMetrics;

// A list's text cut to fit a narrow row so that what marks a deleted record
// stays in view: cut at its end as every text is, "Audit informatique
// (projet supprimé)" would read "Audit informatique (..." and no longer say
// why the favourite starts nothing.
namespace MarkedTextFit {

// `text` as it fits `width` pixels in the font. A text that fits, or that
// names none of `deleted` marked, is cut at its end as EllipsizeText cuts
// it. Otherwise the stored name inside each marked name it holds is
// shortened first ("Audit inf... (projet supprimé)"), then left out, the
// mark alone standing for the record ("(projet supprimé)"); when that is
// not enough either, the text is cut at its end if it starts with a mark,
// else at its start.
QString Fit(const QFontMetrics &metrics, const QString &text, const std::vector<tDeletedRecord> &deleted, int width);

} // namespace MarkedTextFit
