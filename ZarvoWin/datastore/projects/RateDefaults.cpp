#include "RateDefaults.h"

#include "CProject.h"
#include "CProjectStore.h"
#include "Formatter.h"
#include "Texts.h"

#include <algorithm>

namespace {

// "Le taux horaire « %1!s! » est le taux par défaut de :\n%2!s!\n\n...
// Voulez-vous vraiment supprimer ce taux horaire ?"
constexpr Platform::TextId TextQuestion = 27131;
// "et %d autres"
constexpr Platform::TextId TextOthers = 27132;

void collectProjects(const CProject &node, int rateId, QStringList &names)
{
    for (const CProject *child : node.Children()) {
        if (child->IsActivity())
            continue;
        if (child->Element().IdTauxHoraire == rateId)
            names << child->GetFullName();
        collectProjects(*child, rateId, names);
    }
}

} // namespace

namespace RateDefaults {

QStringList NamesOf(const CProjectStore &store, int rateId)
{
    QStringList names;
    if (rateId <= 0)
        return names;
    collectProjects(*store.GetRoot(), rateId, names);
    QStringList activities;
    for (const tElement &activity : store.Activities()) {
        if (activity.IdTauxHoraire == rateId)
            activities << activity.Nom;
    }
    std::sort(activities.begin(), activities.end(),
              [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    return names + activities;
}

QString DeleteQuestion(const QString &rateName, const QStringList &names)
{
    QStringList lines;
    // A count of one or two others would take as much room as their names.
    const int shown = names.size() > MaxNamesShown ? MaxNamesShown - 2 : int(names.size());
    for (int i = 0; i < shown; ++i)
        lines << QStringLiteral("• ") + names[i];
    if (shown < names.size())
        lines << Platform::Formatter::sprintf(Platform::Texts::get(TextOthers), {int(names.size()) - shown});
    return Platform::Formatter::message(Platform::Texts::get(TextQuestion), {rateName, lines.join(u'\n')});
}

} // namespace RateDefaults
