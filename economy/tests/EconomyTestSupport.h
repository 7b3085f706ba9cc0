#pragma once
// A fresh preference store in a temporary folder, with the player's coins and goods over it,
// as a first run would see them.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "economy/EconomyManager.h"
#include "economy/IAP.h"
#include "economy/VBGoodsManager.h"
#include "storage/PreferenceStore.h"
#include "storage/UserData.h"

namespace EconomyTest {

class TempDir {
  public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "velbo-economy-XXXXXX").string();
        if (char* made = ::mkdtemp(tmpl.data())) _path = made;
    }
    ~TempDir() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }

  private:
    std::filesystem::path _path;
};

// One run of the game over a store: the player record, the balance and the goods, initialised
// as the start-up does.
struct GameRun {
    explicit GameRun(Velbo::Storage::PreferenceStore& store)
        : User(store), Economy(User.Coins), Goods(Economy, store) {
        Economy.Init(Velbo::IAP::DEFAULT_COINS);
        Velbo::IAP::InitGoodsManager(Goods);
    }
    Velbo::Good& Get(Velbo::IAP::EGoods g) { return *Goods.Find(Velbo::IAP::GoodKey(g)); }

    Velbo::Data::UserData User;
    Velbo::EconomyManager Economy;
    Velbo::VBGoodsManager Goods;
};

} // namespace EconomyTest
