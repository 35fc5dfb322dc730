/*
 * Holds one stage's definition and converts it between the binary stage block, JSON and memory.
 * Loading parses a block into locals and stores them at the end, while writing emits the same
 * fields in the same order under the same version tests, so the two must change together.
 * Questions about the goal and the limit are forwarded to the objects held for them. Clear sets
 * those objects aside as spares, which the next load offers to the block readers for reuse.
 * Sub-stage rules are kept sorted by descending fail count, and the sub-stage choice depends on
 * that order.
 */
#include "board/StageInfo.h"

#include <algorithm>

#include "board/RecordJson.h"
#include "core/Util.h"
#include "engine/scene/World.h"

namespace {

// The number of grade scores in a stage block.
constexpr size_t kGradeScoreCount = 3;
// One sub-stage rule on file: three int16.
constexpr size_t kSubStageRuleBytes = 6;

// Gives the file form of the list: {3, 7} becomes "3,7", and an empty list becomes an empty text.
std::string JoinHowToPlay(const std::vector<int>& numbers) {
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(numbers[i]);
    }
    return text;
}

// Puts the highest fail count first, the order GetChoiceSubStageNum needs. Both branches are
// stable, so rules with equal fail counts keep their order and the earlier one wins.
void SortRules(std::vector<SubStageSetting>& rules) {
    const auto before = [](const SubStageSetting& a, const SubStageSetting& b) {
        return StageInfo::SortSubStageSetting(a, b) < 0;
    };
    // A stage has a handful of rules: an insertion sort (stable too) needs no scratch buffer.
    if (rules.size() > 32) {
        std::stable_sort(rules.begin(), rules.end(), before);
        return;
    }
    for (size_t i = 1; i < rules.size(); ++i) {
        // The rule is copied out because the shifting below overwrites its slot. Fail counts 3,
        // 10, 5 become 10, 3, 5 and then 10, 5, 3.
        const SubStageSetting rule = rules[i];
        size_t j = i;
        for (; j > 0 && before(rule, rules[j - 1]); --j)
            rules[j] = rules[j - 1];
        rules[j] = rule;
    }
}

}  // namespace

StageInfo::StageInfo() = default;
StageInfo::StageInfo(StageInfo&&) noexcept = default;
StageInfo& StageInfo::operator=(StageInfo&&) noexcept = default;
StageInfo::~StageInfo() = default;

// The goal and the limit are cloned, so the copy owns its own and changes to one stage do not
// reach the other. The spares are left out, since they are only material for reuse. A new field
// has to be added to this list by hand.
StageInfo::StageInfo(const StageInfo& other)
    : _isStageLoaded(other._isStageLoaded),
      _sequenceNum(other._sequenceNum),
      _stageNum(other._stageNum),
      eGameMode(other.eGameMode),
      _bossIceNum(other._bossIceNum),
      _bossMaxHp(other._bossMaxHp),
      _bossCounterType(other._bossCounterType),
      _bossCounterNum(other._bossCounterNum),
      _bossSkinName(other._bossSkinName),
      _pFinishInfo(other._pFinishInfo ? other._pFinishInfo->Clone() : nullptr),
      _pLimitInfo(other._pLimitInfo ? other._pLimitInfo->Clone() : nullptr),
      gradeScoreVec(other.gradeScoreVec),
      _stageTitle(other._stageTitle),
      _lstHowToPlayIndex(other._lstHowToPlayIndex),
      _lstSubStageSetting(other._lstSubStageSetting) {}

StageInfo& StageInfo::operator=(const StageInfo& other) {
    // The full copy is built first and then moved in, so an exception while copying leaves this
    // stage unchanged. The self test saves a needless clone.
    if (this != &other) *this = StageInfo(other);
    return *this;
}

// Resets the plain values and the scores only. Skin name, goal, limit, title, how-to-play list and
// rules stay until Clear.
void StageInfo::Init() {
    _sequenceNum = 0;
    _stageNum = 0;
    eGameMode = GameMode::GAMEMODE_NORMAL;
    _bossIceNum = 0;
    _bossMaxHp = 0;
    _bossCounterType = BossCounterType::BossCounterType_Shield_1;
    _bossCounterNum = 0;
    _isStageLoaded = false;
    gradeScoreVec.clear();
}

void StageInfo::Clear() {
    Init();
    _bossSkinName.clear();
    // Moved only when present, so clearing twice does not replace a kept spare with null.
    if (_pFinishInfo) _spareFinishInfo = std::move(_pFinishInfo);
    if (_pLimitInfo) _spareLimitInfo = std::move(_pLimitInfo);
    _stageTitle.reset();
    if (_lstHowToPlayIndex) {
        // The vector is moved out before the optional is reset, which would otherwise free its
        // buffer.
        _spareHowToPlay = std::move(*_lstHowToPlayIndex);
        _lstHowToPlayIndex.reset();
    }
    _lstSubStageSetting.clear();
}

// Takes the versions from the stage data manager; a caller that already knows them can use the
// overload below.
bool StageInfo::LoadStageInfo(DataReader& pReader, int sequenceNum, int stageNum, bool subStageLoad) {
    return LoadStageInfo(pReader, sequenceNum, stageNum, subStageLoad, StageFormat::Current());
}

bool StageInfo::LoadStageInfo(DataReader& pReader, int sequenceNum, int stageNum, bool subStageLoad,
                              const StageFormat& format) {
    // Read into locals, so a damaged block leaves this definition as it was. Title, how-to-play
    // list and sub-stage rules carry over: blocks of older files do not hold them, and the
    // in-game read keeps the rules of the lobby read. The boss skin name carries over for the
    // other modes.
    const auto gameMode = static_cast<GameMode>(pReader.ReadByte());
    int bossIceNum = 0;
    int bossMaxHp = 0;
    auto bossCounterType = BossCounterType::BossCounterType_Shield_1;
    int bossCounterNum = 0;
    // Empty optional means that the block held no skin name, which is different from a name that
    // is an empty text.
    std::optional<std::string> bossSkinName;
    // These fields are on file only in this mode. Reading them in another mode would shift
    // everything after them.
    if (gameMode == GameMode::GAMEMODE_KILLGUARDIAN) {
        bossIceNum = pReader.ReadShort();
        bossMaxHp = pReader.ReadInt();
        bossCounterType = static_cast<BossCounterType>(pReader.ReadByte());
        bossCounterNum = pReader.ReadShort();
        bossSkinName.emplace(pReader.ReadUTF8View());
    }
    std::unique_ptr<FinishInfo> finish = FinishInfo::ReadFinishBlock(pReader, std::move(_spareFinishInfo));
    if (!finish) return false;
    // The stage controller registers its finish reservation on the goal when it takes the
    // definition.
    std::unique_ptr<LimitInfo> limit = LimitInfo::ReadLimitBlock(pReader, std::move(_spareLimitInfo));
    if (!limit) return false;
    int gradeScores[kGradeScoreCount];
    for (size_t i = 0; i < kGradeScoreCount; ++i)
        gradeScores[i] = pReader.ReadInt();

    const bool hasTitle = format.IsVersion(VersionList::cVersion0003);
    // These views are not copied until the block has proved complete, so a failed read makes no
    // strings.
    std::string_view title;
    std::string_view howToPlay;
    if (hasTitle) {
        // The value is unused, but its four bytes must be consumed to reach the title.
        pReader.ReadInt();  // spare
        title = pReader.ReadUTF8View();
        howToPlay = pReader.ReadUTF8View();
    }
    const bool hasRules = format.IsVersion(VersionList::cVersion0004);
    std::vector<SubStageSetting> rules;
    if (hasRules) {
        const int ruleCount = pReader.ReadShort();
        if (ruleCount > 0) {
            // Checked before reserving, so a damaged count cannot ask for memory the record could
            // never fill: 100 rules need 600 bytes. A count of zero or less means no rules.
            if (static_cast<size_t>(ruleCount) * kSubStageRuleBytes > pReader.Remaining()) {
                engine::Log::Warning("stage ", stageNum, ": ", ruleCount,
                                     " sub-stage rules do not fit the record");
                return false;
            }
            if (!subStageLoad) rules.reserve(static_cast<size_t>(ruleCount));
            // The rules are read even when subStageLoad discards them, because the reader must end
            // up behind the block.
            for (int i = 0; i < ruleCount; ++i) {
                SubStageSetting rule;
                rule._failCount = pReader.ReadShort();
                rule._percent = pReader.ReadShort();
                rule._subStageIndex = pReader.ReadShort();
                if (!subStageLoad) rules.push_back(rule);
            }
        }
    }
    // The last exit before the members change; everything below stores values that are already
    // read.
    if (pReader.overran()) return false;

    _sequenceNum = sequenceNum;
    _stageNum = stageNum;
    eGameMode = gameMode;
    _bossIceNum = bossIceNum;
    _bossMaxHp = bossMaxHp;
    _bossCounterType = bossCounterType;
    _bossCounterNum = bossCounterNum;
    // Other modes leave the optional empty and so keep the earlier name.
    if (bossSkinName) _bossSkinName = std::move(*bossSkinName);
    _pFinishInfo = std::move(finish);
    _pLimitInfo = std::move(limit);
    gradeScoreVec.assign(gradeScores, gradeScores + kGradeScoreCount);
    if (hasTitle) {
        _stageTitle.emplace(title);
        // An existing list is replaced by a freshly parsed one. Without one, the buffer that Clear
        // kept is filled and moved in, and the spare is then set to a plain empty vector.
        if (_lstHowToPlayIndex) {
            _lstHowToPlayIndex = ParseHowToPlay(howToPlay);
        } else {
            ParseHowToPlayInto(howToPlay, _spareHowToPlay);
            _lstHowToPlayIndex = std::move(_spareHowToPlay);
            _spareHowToPlay = {};
        }
    }
    // With subStageLoad the rules already held stay in place; otherwise the list just read takes
    // over.
    if (!subStageLoad) _lstSubStageSetting = std::move(rules);
    if (hasRules) SortRules(_lstSubStageSetting);
    _isStageLoaded = true;
    return true;
}

void StageInfo::WriteStageInfo(DataReader& writer) const {
    WriteStageInfo(writer, StageFormat::Current());
}

// Writes what LoadStageInfo reads, and the caller must pass the format the block will be read
// with, since a differing version would add or drop whole fields.
void StageInfo::WriteStageInfo(DataReader& writer, const StageFormat& format) const {
    writer.WriteByte(static_cast<int>(eGameMode));
    if (eGameMode == GameMode::GAMEMODE_KILLGUARDIAN) {
        writer.WriteShort(_bossIceNum);
        writer.WriteInt(_bossMaxHp);
        writer.WriteByte(static_cast<int>(_bossCounterType));
        writer.WriteShort(_bossCounterNum);
        WriteRecordText(writer, _bossSkinName);
    }
    if (_pFinishInfo) {
        _pFinishInfo->WriteFinishBlock(writer);
    } else {
        // The block has no mark for a missing goal, so a default one is written to keep the
        // following fields in place. The limit is handled the same way.
        FinishInfo().WriteFinishBlock(writer);
    }
    if (_pLimitInfo) {
        _pLimitInfo->WriteLimitBlock(writer);
    } else {
        LimitInfo().WriteLimitBlock(writer);
    }
    // Exactly three scores are written: missing ones become 0 and further ones are left out.
    for (size_t i = 0; i < kGradeScoreCount; ++i)
        writer.WriteInt(i < gradeScoreVec.size() ? gradeScoreVec[i] : 0);

    if (format.IsVersion(VersionList::cVersion0003)) {
        writer.WriteInt(0);  // spare
        // The file cannot tell an absent title from an empty one; both are written as an empty
        // text and read back as a present, empty title.
        WriteRecordText(writer, _stageTitle.value_or(""));
        WriteRecordText(writer, JoinHowToPlay(_lstHowToPlayIndex.value_or(std::vector<int>{})));
    }
    if (format.IsVersion(VersionList::cVersion0004)) {
        // The count is stored as an int16, so the list is cut to what that can hold. The loop uses
        // the same cut count, which keeps count and entries in step.
        const size_t count = std::min<size_t>(_lstSubStageSetting.size(), RecordJson::kShortMax);
        writer.WriteShort(static_cast<int>(count));
        for (size_t i = 0; i < count; ++i) {
            writer.WriteShort(_lstSubStageSetting[i]._failCount);
            writer.WriteShort(_lstSubStageSetting[i]._percent);
            writer.WriteShort(_lstSubStageSetting[i]._subStageIndex);
        }
    }
}

// The first rule whose fail count has been reached decides alone; when its draw misses, the answer
// is 0 and lower rules are not tried. With rules (10, 50, 3) and (5, 30, 2) as fail count, percent
// and index, 7 fails skip the first, and the second gives 2 for a draw up to 30 and 0 above that.
int StageInfo::GetChoiceSubStageNum(int failCount) const {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return 0;
    for (const SubStageSetting& rule : _lstSubStageSetting) {
        // The draw comes before the skip test, so skipped rules use up random numbers too; moving
        // it would change later results of the world's generator.
        const int draw = world->random().Range(0, 101);  // 0 to 100, drawn for every rule looked at
        if (rule._failCount > failCount) continue;
        return draw > rule._percent ? 0 : rule._subStageIndex;
    }
    return 0;
}

// Returns a negative value when a goes first, which is the case for the higher fail count. Percent
// and index play no part.
int StageInfo::SortSubStageSetting(const SubStageSetting& a, const SubStageSetting& b) {
    if (a._failCount < b._failCount) return 1;
    if (a._failCount > b._failCount) return -1;
    return 0;
}

std::vector<int> StageInfo::ParseHowToPlay(std::string_view text) {
    std::vector<int> numbers;
    ParseHowToPlayInto(text, numbers);
    return numbers;
}

void StageInfo::ParseHowToPlayInto(std::string_view text, std::vector<int>& numbers) {
    numbers.clear();
    // There is one more entry than there are commas, so this single reservation is enough for the
    // loop.
    numbers.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), ',')) + 1);
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // For "4,9" the first pass takes "4" and moves start to 2; the second finds no comma,
        // takes "9" and ends. Empty pieces are converted too, so the list has at least one entry.
        numbers.push_back(Util::StringToInt(
            text.substr(start, comma == std::string_view::npos ? text.npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
}

// This and the queries below also work before a load or after Clear, when there is no goal or
// limit, and then return a neutral value.
Clear1Tag StageInfo::GetFinishType() const {
    return _pFinishInfo ? _pFinishInfo->GetFinishType() : Clear1Tag::COMPLETE1_NONE;
}

std::string StageInfo::GetMissionData() const {
    return _pFinishInfo ? _pFinishInfo->GetMissionData() : "";
}

std::string StageInfo::GetLobbyMissionData() const {
    return _pFinishInfo ? _pFinishInfo->GetLobbyMissionData() : "";
}

std::string StageInfo::GetRemainMissionLog() const {
    return _pFinishInfo ? _pFinishInfo->GetRemainMissionLog() : "";
}

bool StageInfo::CheckFinishInfo() const {
    return _pFinishInfo && _pFinishInfo->CheckFinishInfo();
}

bool StageInfo::IsNeedWaitFinish() const {
    return _pFinishInfo && _pFinishInfo->IsNeedWaitFinish();
}

int StageInfo::GetMissionIndex(CandyType type, ColorType color) const {
    // -1 marks no match, because 0 could be a real index.
    return _pFinishInfo ? _pFinishInfo->GetMissionIndex(type, color) : -1;
}

Clear2Tag StageInfo::GetLimitType() const {
    return _pLimitInfo ? _pLimitInfo->GetLimitType() : Clear2Tag::COMPLETE2_NONE;
}

bool StageInfo::CheckLimitInfo() const {
    return _pLimitInfo && _pLimitInfo->CheckLimitInfo();
}

int StageInfo::GetRemainLimitCount() const {
    return _pLimitInfo ? _pLimitInfo->GetRemain() : 0;
}

// Enums are stored as their numbers. An absent goal, limit, title or how-to-play list becomes
// null, so it stays distinct from an empty one.
nlohmann::json StageInfo::ToJson() const {
    nlohmann::json json = {{"_sequenceNum", _sequenceNum},
                           {"_stageNum", _stageNum},
                           {"eGameMode", static_cast<int>(eGameMode)},
                           {"_bossIceNum", _bossIceNum},
                           {"_bossMaxHp", _bossMaxHp},
                           {"_bossCounterType", static_cast<int>(_bossCounterType)},
                           {"_bossCounterNum", _bossCounterNum},
                           {"_bossSkinName", _bossSkinName},
                           {"gradeScoreVec", gradeScoreVec},
                           {"_lstSubStageSetting", _lstSubStageSetting}};
    json["_pFinishInfo"] = _pFinishInfo ? _pFinishInfo->ToJson() : nlohmann::json(nullptr);
    json["_pLimitInfo"] = _pLimitInfo ? _pLimitInfo->ToJson() : nlohmann::json(nullptr);
    json["_stageTitle"] = _stageTitle ? nlohmann::json(*_stageTitle) : nlohmann::json(nullptr);
    json["_lstHowToPlayIndex"] =
        _lstHowToPlayIndex ? nlohmann::json(*_lstHowToPlayIndex) : nlohmann::json(nullptr);
    return json;
}

std::optional<StageInfo> StageInfo::FromJson(const nlohmann::json& json) {
    using namespace RecordJson;
    if (!json.is_object()) {
        Fail("stage", "is not an object");
        return std::nullopt;
    }
    // Filled step by step and returned only when every field has passed, so a caller gets a whole
    // stage or nothing.
    StageInfo next;
    // The ranges follow the widths WriteStageInfo uses, such as int16 for _bossIceNum and a byte
    // for the enums, so accepted values fit the binary block.
    if (!Int(json, "_sequenceNum", kIntMin, kIntMax, next._sequenceNum) ||
        !Int(json, "_stageNum", kIntMin, kIntMax, next._stageNum) ||
        !EnumValue(json, "eGameMode", kByteMin, kByteMax, next.eGameMode) ||
        !Int(json, "_bossIceNum", kShortMin, kShortMax, next._bossIceNum) ||
        !Int(json, "_bossMaxHp", kIntMin, kIntMax, next._bossMaxHp) ||
        !EnumValue(json, "_bossCounterType", kByteMin, kByteMax, next._bossCounterType) ||
        !Int(json, "_bossCounterNum", kShortMin, kShortMax, next._bossCounterNum) ||
        !Text(json, "_bossSkinName", next._bossSkinName))
        return std::nullopt;

    const auto goal = json.find("_pFinishInfo");
    // A missing or null goal becomes a default one, while a goal that FromJson refuses stays null
    // and is caught after the limit has been handled likewise.
    next._pFinishInfo =
        goal != json.end() && !goal->is_null() ? FinishInfo::FromJson(*goal) : std::make_unique<FinishInfo>();
    const auto limit = json.find("_pLimitInfo");
    next._pLimitInfo = limit != json.end() && !limit->is_null() ? LimitInfo::FromJson(*limit)
                                                                : std::make_unique<LimitInfo>();
    if (!next._pFinishInfo || !next._pLimitInfo) return std::nullopt;

    next.gradeScoreVec.assign(kGradeScoreCount, 0);
    if (!IntList(json, "gradeScoreVec", kIntMin, kIntMax, kGradeScoreCount, next.gradeScoreVec))
        return std::nullopt;
    // Refuses a list of another length, because the block has room for exactly three scores.
    if (next.gradeScoreVec.size() != kGradeScoreCount) {
        Fail("gradeScoreVec", "does not hold three scores");
        return std::nullopt;
    }

    const auto title = json.find("_stageTitle");
    if (title != json.end() && !title->is_null()) {
        std::string text;
        if (!Text(json, "_stageTitle", text)) return std::nullopt;
        next._stageTitle = std::move(text);
    }
    const auto howToPlay = json.find("_lstHowToPlayIndex");
    if (howToPlay != json.end() && !howToPlay->is_null()) {
        std::vector<int> numbers;
        if (!IntList(json, "_lstHowToPlayIndex", kIntMin, kIntMax, kMaxTextBytes, numbers))
            return std::nullopt;
        const std::string text = JoinHowToPlay(numbers);
        // The list is stored on file as text, so the joined length counts and not the number of
        // entries: few but long numbers can exceed it as well.
        if (text.size() > kMaxTextBytes) {
            Fail("_lstHowToPlayIndex", "is too long");
            return std::nullopt;
        }
        // As a read gives it back (an empty list reads as [0]).
        next._lstHowToPlayIndex = ParseHowToPlay(text);
    }

    bool ok = true;
    const nlohmann::json* rules = List(json, "_lstSubStageSetting", kShortMax, ok);
    // The flag tells a bad list from one that is not there: the first fails the stage, the second
    // leaves it without rules.
    if (!ok) return std::nullopt;
    if (rules) {
        for (const nlohmann::json& item : *rules) {
            SubStageSetting rule;
            if (!Int(item, "_failCount", kShortMin, kShortMax, rule._failCount) ||
                !Int(item, "_percent", kShortMin, kShortMax, rule._percent) ||
                !Int(item, "_subStageIndex", kShortMin, kShortMax, rule._subStageIndex))
                return std::nullopt;
            next._lstSubStageSetting.push_back(rule);
        }
        // JSON may list the rules in any order, so they are sorted here as after a binary load.
        SortRules(next._lstSubStageSetting);
    }
    return next;
}
