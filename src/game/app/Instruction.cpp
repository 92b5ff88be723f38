/*
 * Shows one page of instruction over the fight screen and holds back the fight's start until the
 * player taps. Play looks up the level's page, binds the overlay's elements if that has not
 * happened yet, stores the start callback and fills the overlay. The button on the overlay's root
 * leads to OnTap, which records the tap, hides the overlay and hands control to the stored
 * callback.
 */
#include "game/app/Instruction.h"

#include <array>

#include "game/app/TutorialHand.h"
#include "game/match/MatchTape.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TreeSearch.h"

namespace {

using A = TutorialAnchor;
using H = TutorialHandType;
// Entries stand in level order, because PageFor indexes them by level - 1. The three positions of
// an entry are hole, box and hand, and each is used with that entry's one anchor.
const std::array<Instruction::Page, 4> kPages{{
    {A::Left,
     {91, 315},
     {357, 540},
     {91, 413},
     H::Hold,
     "YOU CAN HOLD THIS BUTTON TO RECOVER YOUR MANA. TAP ANYWHERE TO CONTINUE."},
    {A::Right,
     {-367, 84},
     {-357, 540},
     {-367, 174},
     H::Touch,
     "TOUCH THIS BUTTON TO USE YOUR FIRST SKILL, IT WILL COST 30 MANA. TAP ANYWHERE TO "
     "CONTINUE."},
    {A::Right,
     {-367, 228},
     {-357, 540},
     {-367, 323},
     H::Touch,
     "TOUCH THIS BUTTON TO USE YOUR SECOND SKILL, IT WILL COST 120 MANA. TAP ANYWHERE TO "
     "CONTINUE."},
    {A::Right,
     {-225, 307},
     {-357, 540},
     {-225, 402},
     H::Touch,
     "TOUCH THIS BUTTON TO USE YOUR LAST SKILL, IT WILL COST 190 MANA. TAP ANYWHERE TO "
     "CONTINUE."},
}};

template <class T>
eng::Ref<T> Below(eng::GameObject& root, const char* name) {
    eng::GameObject* o = eng::ui::FindDescendant(root, name);
    return eng::Ref<T>(o ? o->GetComponent<T>() : nullptr);
}

}  // namespace

// Level 4 gives kPages[3], while 0 and 5 give null. The range test comes before the cast, since a
// negative level would turn into a huge index.
const Instruction::Page* Instruction::PageFor(int level) {
    return level >= 1 && level <= 4 ? &kPages[static_cast<std::size_t>(level - 1)] : nullptr;
}

void Instruction::Awake() {
    Bind();
}

void Instruction::Bind() {
    if (bound_)
        return;
    // Both Awake and Play come here, so the flag keeps a second tap listener from being added,
    // which would run OnTap twice per tap.
    bound_ = true;
    eng::GameObject& root = gameObject();
    hole_ = Below<eng::ui::RectTransform>(root, "hole");
    box_ = Below<eng::ui::RectTransform>(root, "instructionBox");
    text_ = Below<eng::ui::Text>(root, "instructionText");
    if (eng::GameObject* hand = eng::ui::FindDescendant(root, "instructionHand")) {
        TutorialHand* h = hand->GetComponent<TutorialHand>();
        hand_ = h ? h : &hand->AddComponent<TutorialHand>();
    }
    auto* button = root.GetComponent<eng::ui::Button>();
    if (!button)
        button = &root.AddComponent<eng::ui::Button>();
    button->onClick.AddListener([this] { OnTap(); });
}

void Instruction::Show(const Page& page) {
    if (eng::ui::RectTransform* h = hole_.Get())
        AnchorToCorner(*h, page.anchor, page.hole);
    if (eng::ui::RectTransform* b = box_.Get())
        AnchorToCorner(*b, page.anchor, page.box);
    if (eng::ui::Text* t = text_.Get())
        t->text = page.text;
    gameObject().SetActive(true);
    if (TutorialHand* hand = hand_.Get())
        hand->PlayHandAnim(page.anchor, page.hand, page.handType);
}

bool Instruction::Play(int level, std::function<void()> onTap) {
    const Page* page = PageFor(level);
    if (!page)
        return false;
    Bind();  // the overlay may not have been shown yet
    onTap_ = std::move(onTap);
    Show(*page);
    return true;
}

void Instruction::OnTap() {
    if (MatchTape* tape = MatchTape::Find(GetWorld()))
        tape->Tap(ReplayEvent::InstructionTap);
    gameObject().SetActive(false);
    // Emptied before the call, so a further tap starts nothing and a callback that calls Play
    // again keeps its new one.
    if (auto start = std::exchange(onTap_, {}))
        start();
}
