// JSON form of the player's record.
#include "framework/user_data.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

namespace Kestrune {

using Json = nlohmann::ordered_json;

namespace {

// Turns the player's record into JSON and back, and mends values that are out of range.
// ParseUserData parses the text and UserDataFromJson reads it through Reader, which keeps the
// default for an absent member and throws UserDataError for one of the wrong type. Reading checks
// the form only: a negative count or an unknown kind passes. RepairUserData is a separate step for
// the caller, which replaces or drops such values and reports where they stood.
Json CardJson(const ProfileCardInformation& c) {
    Json j = Json::object();
    j["idCard"] = c.idCard;
    j["currentLevel"] = c.currentLevel;
    j["cardType"] = static_cast<int32_t>(c.cardType);
    j["isUnlock"] = c.isUnlock;
    return j;
}

Json MissionJson(const CurrentMissionInfo& m) {
    // The kind is written as its number, here and in the other lists, so renumbering the enum
    // would change what saved records mean.
    Json j = Json::object();
    j["idSlot"] = m.idSlot;
    j["typeMission"] = static_cast<int32_t>(m.typeMission);
    j["currentProgress"] = m.currentProgress;
    return j;
}

Json SelectedJson(const SelectedCardInfo& s) {
    Json j = Json::object();
    j["idSlot"] = s.idSlot;
    j["cardType"] = static_cast<int32_t>(s.cardType);
    return j;
}

// Reads members of one JSON object, naming the place (a JSON pointer) in errors.
class Reader {
public:
    // Refuses anything but an object at once, so that the member readers can search it without a
    // check. The object is held by reference and must outlive the reader.
    Reader(const Json& object, std::string pointer) : object_(object), pointer_(std::move(pointer)) {
        if (!object_.is_object()) Fail("", "an object");
    }

    void Int(const char* key, int& out) const {
        if (const Json* v = Find(key)) {
            // The type is tested first, so the comparisons see only integers, and the range is
            // tested before get<int>, which would cut a larger number down without an error.
            // 3000000000 fails here, and so does 5.0, which is parsed as a floating-point number.
            if (!v->is_number_integer() || *v < INT32_MIN || *v > INT32_MAX) Fail(key, "a 32-bit integer");
            out = v->get<int>();
        }
    }
    template <class E>
    void Enum(const char* key, E& out) const {
        // Starts from the present value, because Int leaves `value` alone when the key is absent
        // and the default must survive the cast back.
        int value = static_cast<int>(out);
        Int(key, value);
        out = static_cast<E>(value);  // stored by value, as the game stores it
    }
    void Bool(const char* key, bool& out) const {
        if (const Json* v = Find(key)) {
            if (!v->is_boolean()) Fail(key, "true or false");
            out = v->get<bool>();
        }
    }
    void Text(const char* key, std::string& out) const {
        if (const Json* v = Find(key)) {
            if (v->is_null()) {
                out.clear();  // an absent text
            } else if (!v->is_string()) {
                Fail(key, "a text");
            } else {
                out = v->get<std::string>();
            }
        }
    }
    // A list whose elements `each(element, pointer)` turns into T.
    template <class T, class F>
    void List(const char* key, std::vector<T>& out, F&& each) const {
        // An absent key keeps the list as it was, while a null empties it. Otherwise the elements
        // read replace the old ones; nothing is merged.
        const Json* v = Find(key);
        if (v == nullptr) return;
        if (v->is_null()) {
            out.clear();
            return;
        }
        if (!v->is_array()) Fail(key, "a list");
        out.clear();
        // Each element gets its own pointer, so an error deep in a list names its place: a bad
        // kind in the third card is reported at /cardData/2/cardType.
        for (size_t i = 0; i < v->size(); ++i)
            out.push_back(each((*v)[i], fmt::format("{}/{}/{}", pointer_, key, i)));
    }

    [[noreturn]] void Fail(std::string_view key, std::string_view expected) const {
        // At the top level the pointer is empty and the slash comes from the first part, giving
        // "/nCoins". In a nested object the slash stands between pointer and key. With no key the
        // object itself is at fault, and just its pointer is shown, or "/" for the whole record.
        throw UserDataError(fmt::format("profile record {}{}{}: expected {}",
                                        pointer_.empty() ? "/" : pointer_,
                                        key.empty() || pointer_.empty() ? "" : "/", key, expected));
    }

private:
    // Null means the key is absent. A member that holds a JSON null is found, and the calling
    // method decides what it means: Text and List empty their value, Int and Bool fail.
    const Json* Find(const char* key) const {
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    const Json& object_;
    std::string pointer_;
};

// The same test as Reader::Int, for a bare list element that has no key to look up. Its parameters
// are those List passes to `each`, so it can be handed over as it is.
int ElementInt(const Json& v, const std::string& pointer) {
    if (!v.is_number_integer() || v < INT32_MIN || v > INT32_MAX) {
        throw UserDataError(fmt::format("profile record {}: expected a 32-bit integer", pointer));
    }
    return v.get<int>();
}

}  // namespace

// The keys must match those in UserDataFromJson: one renamed on one side only would be read as
// absent, and the stored value would give way to the default without an error. ordered_json keeps
// the order of insertion, so the order of these lines is the order in the text.
Json ToJson(const UserData& d) {
    Json j = Json::object();
    j["nCoins"] = d.nCoins;
    j["nGems"] = d.nGems;
    j["level"] = d.level;
    j["playCount"] = d.playCount;
    j["firstTime"] = d.firstTime;
    j["firstOpenTime"] = d.firstOpenTime;
    j["skins"] = d.skins;
    j["currentSkin"] = d.currentSkin;
    j["levelDamage"] = d.levelDamage;
    j["levelHp"] = d.levelHp;
    j["isTutorialLevel2"] = d.isTutorialLevel2;
    j["isTutorialDailyMission"] = d.isTutorialDailyMission;
    j["isTutorialSelectCard"] = d.isTutorialSelectCard;
    // The array is created before the loop so that an empty list is still written as []. Without
    // this the key would be missing, and reading would keep the default instead of an empty list.
    j["cardData"] = Json::array();
    for (const auto& c : d.cardData)
        j["cardData"].push_back(CardJson(c));
    j["countKeyCollected"] = d.countKeyCollected;
    j["indexReward"] = d.indexReward;
    j["timeFirstLogin"] = d.timeFirstLogin;
    j["timeTodayLogin"] = d.timeTodayLogin;
    j["indexDailyReward"] = d.indexDailyReward;
    j["maxIndexDailyReward"] = d.maxIndexDailyReward;
    j["logoutTime"] = d.logoutTime;
    j["spinAbleTime"] = d.spinAbleTime;
    j["progressBigReward"] = d.progressBigReward;
    j["listDailyMissionFinished"] = Json::array();
    for (TypeMission m : d.listDailyMissionFinished)
        j["listDailyMissionFinished"].push_back(static_cast<int32_t>(m));
    j["listDoingMission"] = Json::array();
    for (const auto& m : d.listDoingMission)
        j["listDoingMission"].push_back(MissionJson(m));
    j["listIndexDailyMission"] = d.listIndexDailyMission;
    j["listCardSelected"] = Json::array();
    for (const auto& s : d.listCardSelected)
        j["listCardSelected"].push_back(SelectedJson(s));
    j["starAmount"] = d.starAmount;
    return j;
}

std::string SerializeUserData(const UserData& data) {
    // Without an indent, dump gives compact text on one line. It throws the library's own
    // exception, not UserDataError, when a string is not valid UTF-8.
    return ToJson(data).dump();
}

// Starts from a default record and overwrites just the members that are present, so {} gives a
// default record and a shorter one still loads. Members with unknown names are ignored. The first
// error throws, and no half-read record reaches the caller.
UserData UserDataFromJson(const Json& json) {
    UserData d;
    const Reader r(json, "");
    r.Int("nCoins", d.nCoins);
    r.Int("nGems", d.nGems);
    r.Int("level", d.level);
    r.Int("playCount", d.playCount);
    r.Text("firstTime", d.firstTime);
    r.Text("firstOpenTime", d.firstOpenTime);
    r.List("skins", d.skins, [](const Json& v, const std::string& pointer) {
        // Stricter than Text: a null inside this list is an error, not an empty string.
        if (!v.is_string()) throw UserDataError(fmt::format("profile record {}: expected a text", pointer));
        return v.get<std::string>();
    });
    r.Int("currentSkin", d.currentSkin);
    r.Int("levelDamage", d.levelDamage);
    r.Int("levelHp", d.levelHp);
    r.Bool("isTutorialLevel2", d.isTutorialLevel2);
    r.Bool("isTutorialDailyMission", d.isTutorialDailyMission);
    r.Bool("isTutorialSelectCard", d.isTutorialSelectCard);
    r.List("cardData", d.cardData, [](const Json& v, const std::string& pointer) {
        // A card starts from its own defaults, so a member it lacks keeps that default and does
        // not fail the load.
        ProfileCardInformation c;
        const Reader e(v, pointer);
        e.Int("idCard", c.idCard);
        e.Int("currentLevel", c.currentLevel);
        e.Enum("cardType", c.cardType);
        e.Bool("isUnlock", c.isUnlock);
        return c;
    });
    r.Int("countKeyCollected", d.countKeyCollected);
    r.Int("indexReward", d.indexReward);
    r.Text("timeFirstLogin", d.timeFirstLogin);
    r.Text("timeTodayLogin", d.timeTodayLogin);
    r.Int("indexDailyReward", d.indexDailyReward);
    r.Int("maxIndexDailyReward", d.maxIndexDailyReward);
    r.Text("logoutTime", d.logoutTime);
    r.Int("spinAbleTime", d.spinAbleTime);
    r.Int("progressBigReward", d.progressBigReward);
    r.List("listDailyMissionFinished", d.listDailyMissionFinished,
           [](const Json& v, const std::string& pointer) {
               return static_cast<TypeMission>(ElementInt(v, pointer));
           });
    r.List("listDoingMission", d.listDoingMission, [](const Json& v, const std::string& pointer) {
        CurrentMissionInfo m;
        const Reader e(v, pointer);
        e.Int("idSlot", m.idSlot);
        e.Enum("typeMission", m.typeMission);
        e.Int("currentProgress", m.currentProgress);
        return m;
    });
    // This list stays plain integers, unlike the finished missions above, so ElementInt fits
    // without a cast.
    r.List("listIndexDailyMission", d.listIndexDailyMission, ElementInt);
    r.List("listCardSelected", d.listCardSelected, [](const Json& v, const std::string& pointer) {
        SelectedCardInfo s;
        const Reader e(v, pointer);
        e.Int("idSlot", s.idSlot);
        e.Enum("cardType", s.cardType);
        return s;
    });
    r.Int("starAmount", d.starAmount);
    return d;
}

namespace {

// Needed because reading casts any 32-bit integer to the enum, so the value may lie outside 0 to
// kCardTypeCount - 1.
bool IsCardType(CardType t) {
    return static_cast<int>(t) >= 0 && static_cast<int>(t) < kCardTypeCount;
}
bool IsMission(TypeMission t) {
    return static_cast<int>(t) >= 0 && static_cast<int>(t) < kTypeMissionCount;
}

// Collects the replaced fields' pointers while the checks run.
class Repairs {
public:
    explicit Repairs(std::vector<std::string>& out) : out_(out) {}
    // Replaces `value` with `fallback` when it is below `least`.
    void AtLeast(const char* field, int& value, int least, int fallback) {
        if (value >= least) return;
        value = fallback;
        out_.emplace_back(field);
    }
    // Drops the elements `bad(element, kept)` rejects: it names the bad member ("/cardType"; ""
    // for the element itself), or nullopt for a sound element.
    template <class T, class F>
    void Filter(const char* list, std::vector<T>& items, F&& bad) {
        // `bad` sees the elements kept so far, so of several equal ones the first stays. The index
        // reported is the place in the list as this pass found it: if the first two are dropped,
        // they are named 0 and 1, not 0 twice.
        std::vector<T> kept;
        for (size_t i = 0; i < items.size(); ++i) {
            // Tests whether the optional holds a value, not whether the text has letters: "" still
            // drops the element, and nullopt alone keeps it.
            if (std::optional<std::string> member = bad(items[i], kept)) {
                out_.push_back(fmt::format("/{}/{}{}", list, i, *member));
            } else {
                kept.push_back(items[i]);
            }
        }
        items = std::move(kept);
    }

private:
    std::vector<std::string>& out_;
};

}  // namespace

// Mends `d` in place and returns the JSON pointers of what was replaced or dropped; an empty
// result means nothing was changed. The order of the steps counts: the finished and current
// missions are filtered before the mission pool, which is checked against them.
std::vector<std::string> RepairUserData(UserData& d) {
    std::vector<std::string> replaced;
    Repairs r(replaced);
    // Fallbacks come from a default record, so they follow the initial values of UserData.
    const UserData fresh;
    r.AtLeast("/nCoins", d.nCoins, 0, fresh.nCoins);
    r.AtLeast("/nGems", d.nGems, 0, fresh.nGems);
    r.AtLeast("/level", d.level, 1, fresh.level);
    r.AtLeast("/playCount", d.playCount, 0, fresh.playCount);
    r.AtLeast("/levelDamage", d.levelDamage, 0, fresh.levelDamage);
    r.AtLeast("/levelHp", d.levelHp, 0, fresh.levelHp);
    r.AtLeast("/countKeyCollected", d.countKeyCollected, 0, fresh.countKeyCollected);
    r.AtLeast("/indexReward", d.indexReward, 0, fresh.indexReward);
    r.AtLeast("/indexDailyReward", d.indexDailyReward, 0, fresh.indexDailyReward);
    r.AtLeast("/maxIndexDailyReward", d.maxIndexDailyReward, 0, fresh.maxIndexDailyReward);
    // spinAbleTime is left as stored: spins after a video count it below 0 until the next day sets 2.
    r.AtLeast("/progressBigReward", d.progressBigReward, 0, fresh.progressBigReward);
    r.AtLeast("/starAmount", d.starAmount, 0, fresh.starAmount);
    // With three skins, 0 to 2 are valid. With an empty list there is no upper bound to test, so
    // any index from 0 up is left alone.
    if (d.currentSkin < 0 || (!d.skins.empty() && d.currentSkin >= static_cast<int>(d.skins.size()))) {
        d.currentSkin = fresh.currentSkin;
        replaced.emplace_back("/currentSkin");
    }
    using Bad = std::optional<std::string>;
    // Comparing with the kept cards alone means a rejected card does not block a later one. If the
    // first card of a kind has level 0 and the second level 3, the first is dropped and the second
    // stays.
    r.Filter("cardData", d.cardData, [](const ProfileCardInformation& c, const auto& kept) -> Bad {
        if (!IsCardType(c.cardType)) return "/cardType";
        for (const ProfileCardInformation& k : kept)
            if (k.cardType == c.cardType) return "/cardType";  // a second record of one kind
        if (c.currentLevel < 1) return "/currentLevel";
        if (c.idCard != 0) return "/idCard";
        return std::nullopt;
    });
    // Drops unknown kinds only; a kind listed twice is left as it is.
    r.Filter("listDailyMissionFinished", d.listDailyMissionFinished,
             [](TypeMission m, const auto&) -> Bad { return IsMission(m) ? Bad() : Bad(""); });
    r.Filter("listDoingMission", d.listDoingMission,
             [](const CurrentMissionInfo& m, const auto& kept) -> Bad {
                 if (!IsMission(m.typeMission)) return "/typeMission";
                 // Slots run from 0 to kMissionSlots - 1. The test for a slot already taken comes
                 // last, so of two sound missions in one slot the earlier is kept.
                 if (m.idSlot < 0 || m.idSlot >= kMissionSlots) return "/idSlot";
                 if (m.currentProgress < 0) return "/currentProgress";
                 for (const CurrentMissionInfo& k : kept)
                     if (k.idSlot == m.idSlot) return "/idSlot";  // one mission a slot: the panel shows one
                 return std::nullopt;
             });
    // Unknown kinds go first, so the size test below counts known kinds alone, and a list can then
    // be too long only through repeats.
    r.Filter("listIndexDailyMission", d.listIndexDailyMission, [](int kind, const auto&) -> Bad {
        return IsMission(static_cast<TypeMission>(kind)) ? Bad() : Bad("");
    });
    // Looks at both mission lists when it is called, so it must be used after their filters:
    // otherwise a mission about to be dropped would still keep its kind out of the pool.
    const auto inProgressOrFinished = [&d](int kind) {
        const auto type = static_cast<TypeMission>(kind);
        return std::find(d.listDailyMissionFinished.begin(), d.listDailyMissionFinished.end(), type) !=
                   d.listDailyMissionFinished.end() ||
               std::any_of(d.listDoingMission.begin(), d.listDoingMission.end(),
                           [&](const CurrentMissionInfo& m) { return m.typeMission == type; });
    };
    if (d.listIndexDailyMission.size() > static_cast<size_t>(kTypeMissionCount)) {
        // More kinds than there are: the pool as a whole is not to be trusted. It becomes the
        // kinds not handed out today, as a new day would leave it.
        d.listIndexDailyMission.clear();
        for (int kind = 0; kind < kTypeMissionCount; ++kind)
            if (!inProgressOrFinished(kind)) d.listIndexDailyMission.push_back(kind);
        replaced.emplace_back("/listIndexDailyMission");
    } else {
        // Takes out repeats and kinds already handed out: with kind 2 in progress, [1, 2, 1]
        // becomes [1].
        r.Filter("listIndexDailyMission", d.listIndexDailyMission,
                 [&](int kind, const std::vector<int>& kept) -> Bad {
                     if (std::find(kept.begin(), kept.end(), kind) != kept.end()) return "";
                     return inProgressOrFinished(kind) ? Bad("") : Bad();
                 });
    }
    r.Filter("listCardSelected", d.listCardSelected, [](const SelectedCardInfo& s, const auto&) -> Bad {
        if (!IsCardType(s.cardType)) return "/cardType";
        if (s.idSlot < 0 || s.idSlot >= kStartCardSlots) return "/idSlot";
        return std::nullopt;
    });
    return replaced;
}

UserData ParseUserData(std::string_view text) {
    // The last argument turns off the parser's exceptions. Bad text then gives a discarded value,
    // which becomes a UserDataError, so callers meet the same error type for broken text as for a
    // wrong member.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) throw UserDataError("profile record: the text is not JSON");
    return UserDataFromJson(json);
}

}  // namespace Kestrune
