/*
 * Switches the renderers and colliders of cartridge parts so that the magazine matches the rounds
 * it stands for. Rebuild prepares the part list and the top round of a full magazine, and
 * UpdateVisibility reads them, so Rebuild has to run first whenever the magazine or its full state
 * changes. An integrated magazine goes another way: its three round nodes are looked up by name on
 * demand and switched by count. Parts outside the magazines are handled last, by HideLooseAmmo.
 */
#include "Weapons/MagazineCartridges.h"

#include "Weapons/WeaponModelSearch.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponViewRig.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace velkaro {
namespace {

using namespace model_search;

// The search also returns colliders of nodes further down, so they are filtered to the renderer's
// own object. Child parts keep their own state.
void SetPartShown(vk::Renderer* renderer, bool shown)
{
    renderer->SetEnabled(shown);
    for (vk::Collider* c : AllUnder<vk::Collider>(renderer->gameObject()))
        if (c->gameObject() == renderer->gameObject())
            c->SetEnabled(shown);
}

// The node and its ancestors up to (not including) the stop node: is any of them cartridge-named?
bool IsCartridgePart(const vk::SceneObject* node, const vk::SceneObject* stop)
{
    for (const vk::Transform* t = &node->transform(); t && &t->gameObject() != stop; t = t->parent())
        if (IsAmmoName(t->gameObject().name()))
            return true;
    return false;
}

// Unlike SetPartShown, this switches the whole subtree of a round. A null round is skipped, so a
// model may lack some of the three.
void SwitchRound(vk::SceneObject* round, bool shown)
{
    if (!round)
        return;
    for (vk::Renderer* r : AllUnder<vk::Renderer>(round))
        r->SetEnabled(shown);
    for (vk::Collider* c : AllUnder<vk::Collider>(round))
        c->SetEnabled(shown);
}

} // namespace

bool MagazineCartridges::ForcesFull() const
{
    const WeaponState* state = rig_.weaponState.Get();
    // Without a weapon state the flag alone decides.
    return forceFullMagazineVisual && !(state && state->trainingMagazine);
}

void MagazineCartridges::SwitchCartridgeParts(vk::SceneObject* magazine, bool shown)
{
    for (vk::Renderer* r : AllUnder<vk::Renderer>(magazine))
        if (IsCartridgePart(r->gameObject(), magazine))
            SetPartShown(r, shown);
    // The first pass reaches only colliders that share a node with a renderer. This one also
    // covers cartridge nodes that have a collider but draw nothing.
    for (vk::Collider* c : AllUnder<vk::Collider>(magazine))
        if (IsCartridgePart(c->gameObject(), magazine))
            c->SetEnabled(shown);
}

void MagazineCartridges::Rebuild(vk::SceneObject* magazine, bool full, vk::Vec3 stackDown)
{
    // Cleared before the early return, so a null or not full magazine leaves no parts of the
    // previous one behind.
    magazineBulletRenderers_.clear();
    bulletRootInfos_.clear();
    primaryBulletRenderer_ = nullptr;
    primaryBulletRoot_ = nullptr;
    primaryBulletRootHeight_ = -std::numeric_limits<float>::infinity();
    primaryBulletRootHasCasing_ = false;
    if (!magazine || !full)
        return;
    // Heights grow up the stack, into the grip: the top round is the highest.
    vk::Vec3 stack{0, 1, 0};
    // Heights are compared in the magazine's own frame, so the axis is brought into it and
    // normalised. A zero axis leaves local +Y as the stack direction.
    const vk::Vec3 local = magazine->transform().InverseTransformDirection(-stackDown);
    if (glm::dot(local, local) > 0.0001f)
        stack = glm::normalize(local);
    for (vk::Renderer* r : AllUnder<vk::Renderer>(magazine)) {
        vk::SceneObject* root = r->gameObject();
        // Climbs to the direct child of the magazine, so that all meshes of one round share a
        // root: a casing mesh under round_3 yields round_3. A renderer on the magazine itself
        // never meets that stop and climbs to the top of the scene, in which case its own object
        // is used.
        while (root->transform().parent() && &root->transform().parent()->gameObject() != magazine)
            root = &root->transform().parent()->gameObject();
        if (!root->transform().parent())
            root = r->gameObject();
        if (!IsAmmoName(root->name()))
            continue;
        magazineBulletRenderers_.emplace_back(r);
        auto it = std::find_if(bulletRootInfos_.begin(), bulletRootInfos_.end(),
                               [&](const auto& entry) { return entry.first.Get() == root; });
        if (it == bulletRootInfos_.end()) {
            BulletRootInfo info;
            // Taken from the root's origin in the magazine's local units, so
            // topRoundHeightTolerance is compared in those units too.
            info.Height = glm::dot(magazine->transform().InverseTransformPoint(root->transform().position()), stack);
            bulletRootInfos_.emplace_back(root, info);
            it = bulletRootInfos_.end() - 1;
        }
        if (Contains(Lower(r->gameObject()->name()), "casing"))
            it->second.HasCasing = true;
    }
    for (const auto& [root, info] : bulletRootInfos_) {
        // A root with a casing beats one without, whatever their heights; among equals the higher
        // one wins. With an uncased root at 0.09 and cased ones at 0.08 and 0.06, the choice is
        // 0.08.
        const bool better = !primaryBulletRoot_ || (info.HasCasing && !primaryBulletRootHasCasing_) ||
                            (info.HasCasing == primaryBulletRootHasCasing_ && info.Height > primaryBulletRootHeight_);
        if (better) {
            primaryBulletRoot_ = root;
            primaryBulletRootHeight_ = info.Height;
            primaryBulletRootHasCasing_ = info.HasCasing;
        }
    }
    for (const auto& r : magazineBulletRenderers_)
        if (r && IsUnder(r->gameObject(), primaryBulletRoot_.Get())) {
            primaryBulletRenderer_ = r;
            break;
        }
    if (!primaryBulletRenderer_ && !magazineBulletRenderers_.empty())
        primaryBulletRenderer_ = magazineBulletRenderers_.front();
}

void MagazineCartridges::FindGlockRounds(vk::SceneObject* magazine)
{
    // A search that found nothing is cached as well, until the magazine changes or the cache is
    // forgotten. A null magazine passes through and clears the three rounds.
    if (cachedGlockRoundRoot_.Get() == magazine && magazine)
        return;
    cachedGlockRoundRoot_ = magazine;
    vk::SceneObject* found[3] = {nullptr, nullptr, nullptr};
    int scores[3] = {0, 0, 0};
    const auto visit = [&](auto&& self, vk::SceneObject* node) -> void {
        for (vk::Transform* child : node->transform().children()) {
            vk::SceneObject* object = &child->gameObject();
            const std::string name = Lower(object->name());
            if (Contains(name, "9mm_catrige") || Contains(name, "9mm_cartrige") || Contains(name, "9mm_cartridge")) {
                // A name ending in 3 or 2 goes to that round; any other ending counts as round
                // one.
                const int index = EndsWith(name, "3") ? 2 : EndsWith(name, "2") ? 1 : 0;
                int score = -1;
                // The bonus of 1000 puts a node with its own renderer ahead of a mere group node,
                // and depth decides within each kind. A group at depth 4 scores 4 and its mesh at
                // depth 5 scores 1005, so the mesh is taken. On a tie the first one found stays.
                if (object->GetComponent<vk::Renderer>())
                    score = GetTransformDepth(object) + 1000;
                else if (!AllUnder<vk::Renderer>(object).empty())
                    score = GetTransformDepth(object);
                if (score >= 0 && (!found[index] || score > scores[index])) {
                    found[index] = object;
                    scores[index] = score;
                }
            }
            self(self, object);
        }
    };
    if (magazine)
        visit(visit, magazine);
    glockRoundOne_ = found[0];
    glockRoundTwo_ = found[1];
    glockRoundThree_ = found[2];
}

void MagazineCartridges::UpdateVisibility(vk::SceneObject* magazine, bool full, bool integrated,
                                          const vk::SceneObject* builtIn)
{
    // This return also skips HideLooseAmmo at the end.
    if (ForcesFull())
        return;
    const WeaponState* state = rig_.weaponState.Get();
    if (magazine && integrated) {
        FindGlockRounds(magazine);
        if (glockRoundOne_ || glockRoundTwo_ || glockRoundThree_) {
            int count = 3;
            // Without a state all three rounds show. With no magazine inserted, a loaded spare
            // counts as 3.
            if (state)
                count = state->HasMagazine() ? std::max(state->MagazineRounds(), 0) : state->HasLoadedSpare() ? 3 : 0;
            // Rounds disappear from three down to one: a count of 2 hides round three only, and
            // counts above 3 look the same as 3.
            SwitchRound(glockRoundThree_.Get(), count > 2);
            SwitchRound(glockRoundTwo_.Get(), count > 1);
            SwitchRound(glockRoundOne_.Get(), count > 0);
        } else {
            const bool shown = !state || (state->HasMagazine() ? state->MagazineRounds() > 0 : state->HasLoadedSpare());
            SwitchCartridgeParts(magazine, shown);
        }
    } else if (magazine) {
        if (full && !magazineBulletRenderers_.empty()) {
            // With neither setting on, every listed part is hidden unless
            // showAllRoundsInFullMagazine is set.
            const bool hideAll = !(settings_.showSingleBulletInFullMagazine || settings_.forceShowTopRoundWhenLoaded);
            const float tolerance = std::max(settings_.topRoundHeightTolerance, 0.0f);
            for (const auto& ref : magazineBulletRenderers_) {
                vk::Renderer* r = ref.Get();
                if (!r)
                    continue;
                bool shown = showAllRoundsInFullMagazine;
                if (!shown && !hideAll) {
                    if (primaryBulletRoot_) {
                        const auto it = std::find_if(bulletRootInfos_.begin(), bulletRootInfos_.end(), [&](const auto& entry) {
                            return entry.first && IsUnder(r->gameObject(), entry.first.Get());
                        });
                        // Roots within the tolerance below the top round show too: with the top at
                        // 0.10 and a tolerance of 0.005, one at 0.096 shows and one at 0.09 does
                        // not. If the top round has a casing, uncased roots stay hidden.
                        shown = it != bulletRootInfos_.end() && (it->second.HasCasing || !primaryBulletRootHasCasing_) &&
                                it->second.Height >= primaryBulletRootHeight_ - tolerance;
                    } else {
                        shown = r == primaryBulletRenderer_.Get();
                    }
                }
                SetPartShown(r, shown);
            }
        } else if (!full) {
            SwitchCartridgeParts(magazine, false);
        }
    }
    HideLooseAmmo(magazine, builtIn);
}

void MagazineCartridges::HideLooseAmmo(const vk::SceneObject* inserted, const vk::SceneObject* builtIn)
{
    if (!hideLooseAmmoInGun || !rig_.gunRoot)
        return;
    for (vk::Renderer* r : AllUnder<vk::Renderer>(rig_.gunRoot.Get())) {
        vk::SceneObject* part = r->gameObject();
        if (!IsAmmoName(part->name()) || IsUnder(part, inserted) || IsUnder(part, builtIn))
            continue;
        r->SetEnabled(false);
        if (auto* collider = part->GetComponent<vk::Collider>())
            collider->SetEnabled(false);
        if (auto* body = part->GetComponent<vk::Rigidbody>()) {
            // The body is made inert before Destroy so that gravity cannot move the hidden part in
            // the meantime.
            body->SetKinematic(true);
            body->SetUseGravity(false);
            rig_.host.scene().Destroy(body);
        }
    }
}

void MagazineCartridges::StripPhysics(vk::Scene& scene, vk::SceneObject* root)
{
    // Only the node's own name counts here, whereas SwitchCartridgeParts also accepts a
    // cartridge-named ancestor. A body on a plainly named child of a round is therefore kept.
    for (vk::Rigidbody* body : AllUnder<vk::Rigidbody>(root))
        if (IsAmmoName(body->gameObject()->name())) {
            body->SetKinematic(true);
            body->SetUseGravity(false);
            scene.Destroy(body);
        }
    for (vk::Collider* collider : AllUnder<vk::Collider>(root))
        if (IsAmmoName(collider->gameObject()->name())) {
            collider->SetEnabled(false);
            scene.Destroy(collider);
        }
}

} // namespace velkaro
