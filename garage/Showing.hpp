#pragma once

#include <array>
#include <vector>

namespace platform {
class Object;
}

namespace game {

/// One rim set: every object that carried the set's tag when it was gathered.
using RimList = std::vector<platform::Object*>;
/// A car's six rim sets, set 1 first.
using RimLists = std::array<RimList*, 6>;
/// A car's five spoilers, spoiler 1 first; an entry is null when its tag was not found.
using SpoilerRefs = std::array<platform::Object*, 5>;

/// Shows rim set `k` (1..6): its objects active, those of the other five sets inactive. Any other `k` switches
/// nothing; empty lists are skipped.
void showRim(const RimLists& lists, int k);
/// Shows spoiler `s` (1..5) alone, or none for 0. Any other `s` switches nothing; missing spoilers are skipped.
void showSpoiler(const SpoilerRefs& spoilers, int s);
/// A rim set is on show when the first object of its list is active (its own flag); an empty list never is.
bool rimOnShow(const RimList& list);
/// Sets the ten spoiler references of both cars from the scene's active objects tagged "Spoiler1".."Spoiler5"
/// (the Vaz, `vaz`) and "Spoiler1N".."Spoiler5N" (the Niva, `niva`); null where a tag is not found.
void findSpoilers(const platform::Object& anchor, const std::array<platform::Object**, 5>& vaz,
                  const std::array<platform::Object**, 5>& niva);
/// Finds every active object with `tag` of the scene that holds `anchor`.
RimList gatherTag(const platform::Object& anchor, const char* tag);

/// The garage's rim lists and spoilers of a car (0 Vaz, 1 Niva), as DiskGameObjects and SpoilerGameObjects
/// hold them now.
RimLists garageRims(int car);
SpoilerRefs garageSpoilers(int car);

}  // namespace game
