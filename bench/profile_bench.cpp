// Profile store: one save (JSON, PBKDF2, cipher, Base64, whole-file write) and one load (read,
// Base64, PBKDF2, decipher, JSON) of a full record: every card type seeded, missions in progress,
// three start cards. Argument 0 writes to the in-memory storage, 1 to the desktop data folder (a
// temporary folder; atomic write with fsync, so its figure depends on the disk).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/world.h"
#include "framework/profile.h"
#include "platform/clock.h"
#include "platform/desktop_storage.h"
#include "platform/services.h"
#include "platform/storage.h"

namespace {

using namespace Kestrune;

class ProfileBench {
public:
    explicit ProfileBench(bool desktop) {
        if (desktop) {
            folder_ = std::filesystem::temp_directory_path() / "kestrune-profile-bench";
            std::filesystem::remove_all(folder_);
            desktop_ = std::make_unique<Platform::DesktopStorage>(folder_);
            storage_ = desktop_.get();
        } else {
            storage_ = &memory_;
        }
        installedStorage_ = std::make_unique<Platform::ScopedService<Platform::Storage>>(*storage_);
        world_ = std::make_unique<Engine::World>();
        for (int i = 0; i < kCardTypeCount; ++i)
            Profile::CreateDataCard(static_cast<CardType>(i), i % 3 == 0, 1 + i % 20);
        for (int i = 0; i < 3; ++i) {
            Profile::AddDailyMissionDoing(i, static_cast<TypeMission>(i), 4 * i);
            Profile::SaveInformationSelectedCard(i, static_cast<CardType>(7 * i));
        }
        Profile::SetCoinAmount(123456);
        Profile::SetLogOutTime(clock_.Now());
        Save();
    }
    ~ProfileBench() {
        world_.reset();
        installedStorage_.reset();
        desktop_.reset();
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    void Save() {
        Profile::RequestSave();
        Profile::Instance()->LateUpdate();  // the frame's check: one write
    }
    void Load() { Profile::Initialize(); }
    bool saved() const { return !Profile::Instance()->saveRequested(); }
    size_t fileBytes() const { return storage_->ReadText(Profile::kSaveName).value_or("").size(); }

private:
    Platform::ManualClock clock_;
    Platform::ScopedService<Platform::Clock> installedClock_{clock_};
    Platform::MemoryStorage memory_;
    std::filesystem::path folder_;
    std::unique_ptr<Platform::DesktopStorage> desktop_;
    Platform::Storage* storage_ = nullptr;
    std::unique_ptr<Platform::ScopedService<Platform::Storage>> installedStorage_;
    std::unique_ptr<Engine::World> world_;
};

void BM_ProfileSave(benchmark::State& state) {
    ProfileBench bench(state.range(0) == 1);
    for (auto _ : state)
        bench.Save();
    if (!bench.saved()) state.SkipWithError("the profile could not be written");
    state.counters["fileBytes"] = static_cast<double>(bench.fileBytes());
    state.SetLabel(state.range(0) == 1 ? "desktop folder, atomic, fsync" : "memory storage");
}
BENCHMARK(BM_ProfileSave)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ProfileLoad(benchmark::State& state) {
    ProfileBench bench(state.range(0) == 1);
    for (auto _ : state)
        bench.Load();
    if (Profile::Data()->cardData.size() != static_cast<size_t>(kCardTypeCount)) {
        state.SkipWithError("the profile did not load back");
    }
    state.SetLabel(state.range(0) == 1 ? "desktop folder" : "memory storage");
}
BENCHMARK(BM_ProfileLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
