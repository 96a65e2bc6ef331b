#pragma once
#include <QString>
#include <QStringList>

class CProjectStore;

// The live projects and activities that give an hourly rate as their
// default: a start on one of them books that rate without the user picking
// it. Deleting the rate makes such starts refused, so the question before
// the deletion names them.
namespace RateDefaults {

// Their names: the projects' full names in the tree's order, then the
// activities' names in alphabetical order.
QStringList NamesOf(const CProjectStore &store, int rateId);

// The question asked before the rate `rateName` is deleted while the
// records `names` default to it: each is named on a line of its own, the
// first ones only when they are many.
QString DeleteQuestion(const QString &rateName, const QStringList &names);

// How many names the question shows at most before it counts the others.
constexpr int MaxNamesShown = 12;

} // namespace RateDefaults
