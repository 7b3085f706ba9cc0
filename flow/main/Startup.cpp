/*
 * Boots the app as a single coroutine. GetStartUpOprations builds the list of operations as
 * closures, and boot runs them in order with an end-of-frame wait after each, calling UpdateSilder
 * to move the bar. Failures in the guarded services go through logError and do not stop the list.
 * When the list is done, boot hands over to LoadMainScene.
 */
#include "flow/main/Startup.h"

#include <cstdio>
#include <exception>
#include <string>

#include "core/Node.h"
#include "core/widgets/Slider.h"
#include "economy/DailyBonusFeature.h"
#include "economy/EconomyManager.h"
#include "economy/IAP.h"
#include "economy/RoyalBlastFeature.h"
#include "flow/main/ZNoDestroyGameObj.h"
#include "level/DataCenter.h"
#include "services/AdsManager.h"
#include "services/Analytics.h"
#include "services/AnalyticsStartup.h"
#include "services/ConnectionManager.h"
#include "services/NotifcationManager.h"
#include "services/VBAnalytics.h"
#include "storage/UserData.h"
#include "storage/VBStorage.h"

namespace Velbo {

void Startup::log(std::string_view line) const {
    if (Log)
        Log(line);
    else
        Analytics::CrashLog(line);
}

void Startup::logError(std::string_view line) const {
    if (LogError) {
        LogError(line);
        return;
    }
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    std::fprintf(stderr, "velbo: %.*s\n", static_cast<int>(line.size()), line.data());
    Analytics::CrashLog(line);
}

// Catches everything, including values not derived from std::exception, and writes two lines:
// which service failed, then the reason.
void Startup::guarded(std::string_view service, const std::function<void()>& what) const {
    try {
        what();
    } catch (const std::exception& e) {
        logError("<StartUp> " + std::string(service) + " failed to start");
        logError(e.what());
    } catch (...) {
        logError("<StartUp> " + std::string(service) + " failed to start");
        logError("unknown exception");
    }
}

// The closures hold raw pointers to this component and to the persistent object, so they must run
// while both are alive. A null object is passed on as null target and node, and only the daily
// bonus set-up is skipped for it.
std::vector<StartUpOperation> Startup::GetStartUpOprations(ZNoDestroyGameObj* noDestoryObject) {
    Core::Component* target = noDestoryObject;
    Core::Node* go = noDestoryObject ? noDestoryObject->node() : nullptr;
    std::vector<StartUpOperation> ops;
    ops.push_back({"connection", [this, target] {
                       log("<StartUp> Core.Connection.ConnectionManager");
                       ConnectionManager::Instance().init(target);
                   }});
    ops.push_back({"notifications", [this, go] {
                       log("<StartUp> Core.NotifcationManager");
                       NotifcationManager::Instance().Init(go);
                   }});
    ops.push_back({"analytics", [this, target] {
                       log("<StartUp> Analytics");
                       guarded("Analytics", [target] { Analytics::Init(target); });
                   }});
    ops.push_back({"economy", [target] { EconomyManager::Instance().Init(target, IAP::DEFAULT_COINS); }});
    ops.push_back({"ads", [this, go] {
                       log("<StartUp> AdsManager");
                       guarded("AdsManager", [go] { AdsManager::Instance().Init(INTER_COOLDOWN, go); });
                   }});
    ops.push_back({"session", [] { Data::UserData::Instance().SessionStarted(); }});
    ops.push_back({"records", [go] {
                       if (go) DailyBonusFeature::Init(*go);
                       VBStorage::Init();
                       IAP::InitGoodsManager();
                       RoyalBlastFeature::Init();
                       LevelSet& levels = DataCenter::Instance().LevelSetData;
                       // Both callbacks are set before Load, so that reports made during loading
                       // have somewhere to go. They capture nothing of this component, since the
                       // level set belongs to DataCenter and outlives the boot scene.
                       levels.GlobalBug = [](std::string_view name) {
                           VBAnalytics::Instance().GlobalBug(name);
                       };
                       levels.LogError = [](std::string_view line) {
                           std::fprintf(stderr, "velbo: %.*s\n", static_cast<int>(line.size()), line.data());
                           VBAnalytics::Instance().CrashLog(line);
                       };
                       levels.Load();
                   }});
    return ops;
}

void Startup::UpdateSilder() {
    // The advance is counted even without a bar. The test for zero operations keeps the division
    // below from dividing by zero.
    ++_currentOperation;
    if (!LoadingSilder || _operationsCount == 0) return;
    LoadingSilder->SetValue(LoadingSilder->maxValue / static_cast<float>(_operationsCount) *
                            static_cast<float>(_currentOperation));
}

void Startup::Start() {
    StartTask(boot());
}

Core::Task Startup::boot() {
    std::vector<StartUpOperation> ops = GetStartUpOprations(NoDestoryObject);
    if (LoadingSilder) {
        LoadingSilder->minValue = 0.f;
        LoadingSilder->SetMaxValue(static_cast<float>(ops.size()));
        LoadingSilder->SetMaxValue(LoadingSilder->maxValue + 1.f);
        LoadingSilder->SetMaxValue(LoadingSilder->maxValue + 1.f);
    }
    _operationsCount = static_cast<int>(ops.size());
    // One advance before the list and one after it: with seven operations _currentOperation ends
    // at 9.
    UpdateSilder();
    co_await Core::EndOfFrame{};
    for (StartUpOperation& op : ops) {
        op.Run();
        UpdateSilder();
        co_await Core::EndOfFrame{};
    }
    UpdateSilder();
    co_await Core::EndOfFrame{};
    // Set before the call, because LoadMainScene replaces the scene this component lives in;
    // nothing of it is touched afterwards.
    _finished = true;
    if (LoadMainScene) LoadMainScene();
}

} // namespace Velbo
