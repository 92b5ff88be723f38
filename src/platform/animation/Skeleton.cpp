/*
 * Turns the local bone poses and slot attachment ids of one rig into the matrices, shapes and
 * colours that drawing and hit areas read. Local poses become world matrices in
 * UpdateWorldTransform, which must run after poses change and before a transform is read. A slot
 * keeps both an id and the shape that id resolves to: a skin change resolves every slot again, an
 * id change just that slot. Slots that leave their setup attachment go on a list, so a reset
 * visits those alone.
 */
#include "platform/animation/Skeleton.h"

#include <cstring>
#include <utility>

#include "platform/log/Log.h"

namespace eng {

// Bones, slots and skins are held as raw pointers into the data, which stays alive through the
// shared pointer in `data_`. The default skin is read from `data_`, not from the parameter, which
// has been moved from by then.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)), defaultSkin_(data_->DefaultSkin()) {
    bones_.reserve(data_->Bones().size());
    for (const BoneData& b : data_->Bones())
        bones_.push_back({&b, b.setup, {}});
    slots_.reserve(data_->Slots().size());
    for (const SlotData& s : data_->Slots()) {
        // Nothing shows yet, so every slot with a setup attachment is off its setup.
        const bool off = s.attachment != -1;
        slots_.push_back({&s, -1, nullptr, off});
        if (off)
            offSetup_.push_back(s.index);
        drawOrder_.push_back(s.index);
    }
    partScales_.assign(bones_.size(), {1, 1});
    for (const auto& entry : data_->Palette())
        palette_.push_back(entry.color);
    // Every slot with a setup attachment was listed above, so this call shows them all; the world
    // matrices are then valid before the first animation is applied.
    SetSlotsToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    const int i = data_->BoneIndex(name);
    return i < 0 ? nullptr : &bones_[i];
}

const Bone* Skeleton::FindBone(std::string_view name) const {
    const int i = data_->BoneIndex(name);
    return i < 0 ? nullptr : &bones_[i];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    const int i = data_->SlotIndex(name);
    return i < 0 ? nullptr : &slots_[i];
}

const Slot* Skeleton::FindSlot(std::string_view name) const {
    const int i = data_->SlotIndex(name);
    return i < 0 ? nullptr : &slots_[i];
}

bool Skeleton::SetSkin(std::string_view name) {
    const SkinData* skin = data_->FindSkin(name);
    if (!skin) {
        Log::Error("Skeleton: {} has no skin '{}'", data_->Source(), name);
        return false;
    }
    skin_ = skin;
    layers_.clear();
    ResolveSlots();
    return true;
}

// Adding the same skin twice is not filtered out: its part scales are then multiplied in twice.
bool Skeleton::AddSkin(std::string_view name) {
    const SkinData* skin = data_->FindSkin(name);
    if (!skin) {
        Log::Error("Skeleton: {} has no skin '{}'", data_->Source(), name);
        return false;
    }
    layers_.push_back(skin);
    ResolveSlots();
    return true;
}

void Skeleton::ResolveSlots() {
    for (Slot& s : slots_)
        s.attachment = Resolve(s.data->index, s.attachmentId);
    // Start again from 1 on each call, so that scales never pile up over repeated skin changes.
    // Skin and layers multiply: 1.2 from the skin and 0.5 from a layer draw the bone's parts at
    // 0.6.
    partScales_.assign(bones_.size(), {1, 1});
    auto apply = [this](const SkinData* skin) {
        for (const PartScale& p : skin->scales) {
            partScales_[p.bone].x *= p.scale.x;
            partScales_[p.bone].y *= p.scale.y;
        }
    };
    if (skin_)
        apply(skin_);
    for (const SkinData* layer : layers_)
        apply(layer);
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones_)
        b.local = b.data->setup;
}

// Show adds nothing to the list while it is walked here, because the id it gets is the setup one.
// A slot that was changed and then changed back is still listed, but its id already matches, so it
// only loses its flag.
void Skeleton::SetSlotsToSetupPose() {
    for (const int i : offSetup_) {
        Slot& s = slots_[i];
        s.offSetup = false;
        if (s.attachmentId != s.data->attachment)
            Show(s, s.data->attachment);
    }
    offSetup_.clear();
}

namespace {

// Stricter than ==: 0 and -0 differ, which costs at most a needless recalculation, while a NaN
// matches its own bits and so does not force one every frame.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void Skeleton::UpdateWorldTransform() {
    // A bone whose local pose and parent matrix are what they were keeps its matrix: the same
    // inputs give the same bits, and most of a rig holds still for some frames.
    for (Bone& b : bones_) {
        Bone::Memo& m = b.memo;
        const int parent = b.data->parent;
        // The parent's flag has to be from this same pass, so parents must come before their
        // children in `bones_`.
        const bool parentChanged = parent >= 0 && bones_[parent].memo.worldChanged;
        const BonePose& p = b.local;
        if (m.worldKnown && !parentChanged && SameBits(p, m.local)) {
            // Clearing the flag matters even when nothing is done: left set from an earlier pass,
            // it would make the children recompute for no reason.
            m.worldChanged = false;
            continue;
        }
        // Sine and cosine depend on the rotation alone, so a bone that only moves or scales, or
        // whose parent moved, reuses them.
        if (!m.worldKnown || !SameBits(p.rotation, m.localRotation)) {
            const Vector2 turn = Affine2D::Turn(p.rotation);
            m.localRotation = p.rotation;
            m.cos = turn.x;
            m.sin = turn.y;
        }
        const Affine2D local = Affine2D::FromTurn(p.x, p.y, {m.cos, m.sin}, p.scaleX, p.scaleY);
        const Affine2D world = parent < 0 ? local : bones_[parent].world * local;
        // Inputs can change and still give the same matrix. Comparing the result stops the
        // recalculation here instead of passing it on to the children, and keeps the cached
        // rotation and scales.
        m.worldChanged = !m.worldKnown || !SameBits(world, b.world);
        if (m.worldChanged) {
            b.world = world;
            m.rotationKnown = false;
            m.scalesKnown = false;
        }
        m.local = p;
        m.worldKnown = true;
    }
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachment) {
    const int slot = data_->SlotIndex(slotName);
    if (slot < 0) {
        Log::Error("Skeleton: {} has no slot '{}'", data_->Source(), slotName);
        return false;
    }
    if (attachment.empty()) {
        SetSlotAttachment(slot, -1);
        return true;
    }
    const int id = data_->AttachmentId(attachment);
    bool defined = false;
    // Every skin in the data is searched, not just those worn. A name that only an unworn skin
    // defines is therefore accepted, and the slot stays empty until such a skin is put on.
    for (const SkinData& skin : data_->Skins())
        defined = defined || (id >= 0 && skin.Find(slot, id));
    if (!defined) {
        Log::Error("Skeleton: {} has no attachment '{}' for slot '{}'", data_->Source(), attachment,
                   slotName);
        return false;
    }
    SetSlotAttachment(slot, id);
    return true;
}

// `slot` is used as an index unchecked, so the caller must pass a valid one.
void Skeleton::SetSlotAttachment(int slot, int attachmentId) {
    Slot& s = slots_[slot];
    // What an id resolves to changes only with the skins, which re-resolve every slot.
    if (s.attachmentId != attachmentId)
        Show(s, attachmentId);
}

// The `offSetup` flag keeps a slot from being listed twice, however often its attachment changes
// between two resets.
void Skeleton::Show(Slot& s, int attachmentId) {
    s.attachmentId = attachmentId;
    s.attachment = Resolve(s.data->index, attachmentId);
    if (attachmentId != s.data->attachment && !s.offSetup) {
        s.offSetup = true;
        offSetup_.push_back(s.data->index);
    }
}

// The first match wins, so a layer needs to define only the attachments it replaces; the others
// fall through to the skin and then to the default skin.
const AttachmentData* Skeleton::Resolve(int slot, int attachmentId) const {
    if (attachmentId < 0)
        return nullptr;
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
        if (const AttachmentData* a = (*layer)->Find(slot, attachmentId))
            return a;
    }
    if (skin_) {
        if (const AttachmentData* a = skin_->Find(slot, attachmentId))
            return a;
    }
    return defaultSkin_ ? defaultSkin_->Find(slot, attachmentId) : nullptr;
}

// An empty slot gives its bone's matrix.
Affine2D Skeleton::AttachmentTransform(int slot) const {
    const Slot& s = slots_[slot];
    const Affine2D& bone = bones_[s.data->bone].world;
    return s.attachment ? bone * s.attachment->LocalTransform() : bone;
}

Affine2D Skeleton::DrawTransform(int slot) const {
    const Slot& s = slots_[slot];
    const int bone = s.data->bone;
    const Vector2 scale = partScales_[bone];
    if (scale.x == 1 && scale.y == 1)
        return AttachmentTransform(slot);
    // The scale goes between the bone and the attachment's offset, so it moves the attachment as
    // well as resizing it: with a scale of 1.5 along the bone, a shape 10 units out is drawn 15
    // units out.
    const Affine2D scaled = bones_[bone].world * Affine2D::FromTRS(0, 0, 0, scale.x, scale.y);
    return s.attachment ? scaled * s.attachment->LocalTransform() : scaled;
}

// Changes this skeleton's own copy of the palette; other skeletons built from the same data keep
// their colours.
bool Skeleton::SetPaletteColor(std::string_view key, Color color) {
    const int i = data_->PaletteIndex(key);
    if (i < 0) {
        Log::Error("Skeleton: {} has no palette key '{}'", data_->Source(), key);
        return false;
    }
    palette_[i] = color;
    return true;
}

std::optional<Color> Skeleton::PaletteColor(std::string_view key) const {
    const int i = data_->PaletteIndex(key);
    if (i < 0)
        return std::nullopt;
    return palette_[i];
}

Color Skeleton::AttachmentColor(const AttachmentData& attachment) const {
    return attachment.paletteIndex >= 0 ? palette_[attachment.paletteIndex] : attachment.color;
}

}  // namespace eng
