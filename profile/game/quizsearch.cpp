#include "quizsearch.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace imp::quiz {

namespace {

// Button 1 of questions 1 and 12: martial arts for a male, ambidextrous for a
// female, by the sex when the quiz is finished.
constexpr int MartialOrAmbidextrous = -1;

constexpr Effect N{};
constexpr Effect P{Effect::Psycho, 0};
constexpr Effect S(int skill) { return {Effect::Skill, skill}; }
constexpr Effect A(int attitude) { return {Effect::Attitude, attitude}; }

// Per question the effect of each button in the game's order. Disabilities
// other than psycho are dropped as they are added, so those answers add
// nothing; question 9's second button falls through to the third's
// pessimist; question 16 adds nothing at all.
constexpr int Counts[QuizQuestions] = {6, 4, 4, 5, 4, 5, 4, 4, 4, 4, 5, 8, 4, 4, 4, 4};
constexpr Effect Quiz[QuizQuestions][8] = {
    {S(MartialOrAmbidextrous), A(2), S(HandToHand), S(Lockpicking), S(Throwing), A(3)},
    {S(Teaching), S(Stealthy), P, A(1)},
    {S(Lockpicking), A(6), S(Stealthy), A(0)},
    {S(AutoWeapons), A(1), A(0), A(8), A(2)},
    {A(9), N, A(5), N},
    {A(9), S(NightOps), N, N, N},
    {S(Electronics), S(Knifing), S(NightOps), N},
    {S(Ambidextrous), N, A(3), P},
    {N, A(4), A(4), N},
    {N, A(4), A(8), N},
    {N, S(Teaching), A(5), A(0), N},
    {S(MartialOrAmbidextrous), S(Knifing), N, S(AutoWeapons), S(HandToHand), S(Electronics), N, N},
    {N, A(0), A(0), N},
    {N, A(0), N, N},
    {S(Throwing), S(Ambidextrous), A(6), N},
    {N, N, N, N},
};

// The questions in the order searched: those that add attitudes come first,
// so that an attitude no later question adds can be set aside early.
constexpr int Order[QuizQuestions] = {1, 3, 0, 7, 8, 9, 4, 5, 10, 2, 14, 12, 13, 6, 11, 15};

constexpr int Attitudes = 10;

// The attitudes the questions from position i of Order on can still add.
struct Addable {
    std::array<std::uint32_t, QuizQuestions + 1> after{};

    constexpr Addable()
    {
        for (int i = QuizQuestions - 1; i >= 0; --i) {
            after[static_cast<std::size_t>(i)] = after[static_cast<std::size_t>(i) + 1];
            const int q = Order[i];
            for (int a = 0; a < Counts[q]; ++a)
                if (Quiz[q][a].kind == Effect::Attitude)
                    after[static_cast<std::size_t>(i)] |= 1u << Quiz[q][a].value;
        }
    }
};
constexpr Addable AddableAfter;

// What the answers so far leave for the outcome. Attitudes that later
// questions can still add are counted one by one; of the others only the
// highest count and how many share it matter.
struct State {
    std::array<std::uint8_t, Attitudes> active{};
    std::uint8_t top = 0;
    std::uint8_t atTop = 0;
    std::uint8_t x = 0;      // answers giving the first byte's skill
    std::uint8_t y = 0;      // the second byte's
    std::uint8_t others = 0; // other skills that survive
    bool psycho = false;
    bool removed = false;

    std::uint64_t key() const
    {
        std::uint64_t k = 0;
        for (const std::uint8_t count : active)
            k = k << 4 | count;
        k = k << 4 | top;
        k = k << 4 | atTop;
        k = k << 4 | x;
        k = k << 4 | y;
        k = k << 5 | others;
        k = k << 1 | static_cast<std::uint64_t>(psycho);
        k = k << 1 | static_cast<std::uint64_t>(removed);
        return k;
    }

    // Sets aside the attitudes that the questions still to come never add.
    void freeze(std::uint32_t addable)
    {
        for (int t = 0; t < Attitudes; ++t) {
            std::uint8_t& count = active[static_cast<std::size_t>(t)];
            if (count == 0 || (addable >> t & 1u))
                continue;
            if (count > top) {
                top = count;
                atTop = 1;
            } else if (count == top) {
                ++atTop;
            }
            count = 0;
        }
    }
};

// One answer list per state: the cheapest, then the first in button order.
struct Entry {
    State state;
    int cost = 0; // answers that add anything; a skill the attributes remove counts twice
    std::array<std::uint8_t, QuizQuestions> buttons{}; // by position in Order

    bool cheaperThan(const Entry& other) const
    {
        return cost != other.cost ? cost < other.cost : buttons < other.buttons;
    }
};

// The chance of the skill bytes from a list of m skills with x and y copies
// of the target's two.
QuizChance skillChance(const Goal& goal, int x, int y, int m)
{
    switch (goal.kind) {
    case Kind::Zero:
        return QuizChance::of(m == 0 ? 1 : 0, 1);
    case Kind::Alone:
        return QuizChance::of(x > 0 && m == x ? 1 : 0, 1);
    case Kind::Double:
        return x == 0 ? QuizChance{} : QuizChance::of(x * x, m * m);
    case Kind::Pair:
        break;
    }
    if (x == 0 || y == 0)
        return {};
    if (goal.xRedrawn)
        return QuizChance::of(x, m) * QuizChance::of(y, m - x);
    return QuizChance::of(x * y, m * m);
}

// The attitude byte is the rank of the rolled one among the n tied at the
// top, and 0 for the extra face of a roll of n + 1.
QuizChance attitudeChance(int n, int attitude)
{
    if (n == 0)
        return QuizChance::of(attitude == 0 ? 1 : 0, 1);
    if (attitude == 0)
        return QuizChance::of(2, n + 1);
    return QuizChance::of(attitude < n ? 1 : 0, n + 1);
}

// The state after button a of the question at position i, or false when the
// goal rules the answer out.
bool step(const Goal& goal, const Conditions& c, int i, int a, Entry& entry)
{
    const Effect e = effect(Order[i], a, c.male);
    State& s = entry.state;
    switch (e.kind) {
    case Effect::Nothing:
        break;
    case Effect::Skill:
        if (c.removed(e.value)) {
            s.removed = true;
            entry.cost += 2;
            break;
        }
        ++entry.cost;
        if (goal.x >> e.value & 1u) {
            s.x = static_cast<std::uint8_t>(std::min(s.x + 1, 8));
        } else if (goal.y >> e.value & 1u) {
            s.y = static_cast<std::uint8_t>(std::min(s.y + 1, 8));
        } else {
            if (goal.kind == Kind::Zero || goal.kind == Kind::Alone)
                return false;
            ++s.others;
        }
        break;
    case Effect::Attitude:
        ++entry.cost;
        ++s.active[static_cast<std::size_t>(e.value)];
        break;
    case Effect::Psycho:
        if (!goal.psycho)
            return false;
        ++entry.cost;
        s.psycho = true;
        break;
    }
    s.freeze(AddableAfter.after[static_cast<std::size_t>(i) + 1]);
    entry.buttons[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(a);
    return true;
}

// Every answer list, question by question, one per state.
std::vector<Entry> endStates(const Goal& goal, const Conditions& c)
{
    std::vector<Entry> states{Entry{}};
    std::unordered_map<std::uint64_t, std::size_t> where;
    for (int i = 0; i < QuizQuestions; ++i) {
        std::vector<Entry> next;
        next.reserve(states.size() * 2);
        where.clear();
        for (const Entry& from : states) {
            for (int a = 0; a < Counts[Order[i]]; ++a) {
                Entry to = from;
                if (!step(goal, c, i, a, to))
                    continue;
                const auto [it, added] = where.try_emplace(to.state.key(), next.size());
                if (added)
                    next.push_back(to);
                else if (to.cheaperThan(next[it->second]))
                    next[it->second] = to;
            }
        }
        states = std::move(next);
    }
    return states;
}

} // namespace

int answerCount(int q) { return Counts[q]; }

Effect effect(int q, int a, bool male)
{
    const Effect e = Quiz[q][a];
    if (e.kind == Effect::Skill && e.value == MartialOrAmbidextrous)
        return S(male ? MartialArts : Ambidextrous);
    return e;
}

Found search(const Goal& goal, const Conditions& c)
{
    Found found;
    const Entry* best = nullptr;
    bool bestEmptied = false;
    QuizChance bestChance;
    const std::vector<Entry> states = endStates(goal, c);
    for (const Entry& e : states) {
        const State& s = e.state;
        if (s.psycho != goal.psycho)
            continue;
        const int tied = s.top > 0 ? s.atTop : 0;
        const QuizChance skills = skillChance(goal, s.x, s.y, s.x + s.y + s.others);
        const QuizChance attitude = attitudeChance(tied, goal.attitude);
        const QuizChance chance = skills * attitude;
        if (chance.num == 0)
            continue;
        // A skill list that a removal emptied gives 0/0 whatever an earlier
        // quiz left behind.
        const bool emptied = goal.kind != Kind::Zero || s.removed;
        const bool better =
            !best || bestChance < chance ||
            (bestChance == chance && (emptied != bestEmptied ? emptied : e.cost < best->cost));
        if (!better)
            continue;
        best = &e;
        bestEmptied = emptied;
        bestChance = chance;
        found.skillChance = skills;
        found.attitudeChance = attitude;
        found.tied = tied;
        found.removed = s.removed;
    }
    if (!best)
        return found;
    found.any = true;
    for (int i = 0; i < QuizQuestions; ++i)
        found.answers[static_cast<std::size_t>(Order[i])] =
            best->buttons[static_cast<std::size_t>(i)];
    return found;
}

} // namespace imp::quiz
