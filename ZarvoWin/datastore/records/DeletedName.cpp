#include "DeletedName.h"

#include "Formatter.h"
#include "Texts.h"

namespace DeletedName {

QString Marked(Kind kind, const QString &name)
{
    // "%s (projet supprimé)", "%s (activité supprimée)", "%s (taux supprimé)".
    static const Platform::TextId markers[] = {27000, 27001, 27002};
    if (name.isEmpty())
        return name;
    return Platform::Formatter::sprintf(Platform::Texts::get(markers[int(kind)]), {name});
}

QString Vanished(Kind kind)
{
    // "(projet supprimé)", "(activité supprimée)", "(taux supprimé)": the
    // marker alone.
    static const Platform::TextId texts[] = {27106, 27107, 27108};
    return Platform::Texts::get(texts[int(kind)]);
}

} // namespace DeletedName
