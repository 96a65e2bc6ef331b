#pragma once
#include <QString>

// The one way every window writes the name of a deleted project, activity
// or hourly rate. A deleted row keeps its name (Deleted=1, Nom as it was),
// and the entries booked to it keep their booking: wherever such an entry
// is shown or grouped, it shows that name followed by the marker of its
// kind from the language database ("Déplacement (activité supprimée)"),
// never an empty name or "none".
namespace DeletedName {

enum class Kind { Project, Activity, Rate };

// `name` marked as the name of a deleted record of its kind; an empty name
// stays empty (there is nothing to mark).
QString Marked(Kind kind, const QString &name);

// The name of a record that an entry or a favourite still names but no row
// holds any more (a synchronisation of an older version erased every
// deleted row, in use or not): its name is lost, so the kind's marker
// alone says it was deleted ("(projet supprimé)").
QString Vanished(Kind kind);

} // namespace DeletedName
