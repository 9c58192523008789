#include "driving/reteleporter.hpp"

#include "platform/core/Object.hpp"
#include "progress/Missing.hpp"

namespace game {

void reteleporter::onTriggerEnter(platform::Component&) {
    if (!present(isinlanmanoktasi, "reteleporter.isinlanmanoktasi") || !present(isinlanan, "reteleporter.isinlanan"))
        return;
    isinlanmanoktasi->transform().setPosition(isinlanma);
    isinlanan->transform().setPosition(isinlanmanoktasi->transform().position());
}

void reteleporter::describe(platform::Describer<reteleporter>& d) {
    d.field("isinlanmanoktasi", &reteleporter::isinlanmanoktasi).field("isinlanan", &reteleporter::isinlanan);
    d.field("isinlanma", &reteleporter::isinlanma);
}

}  // namespace game
