// Crediting paid diamonds exactly once: by transaction id, saved at once, with a journal for a crash.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Purchases.h"

namespace mw {

struct SaveData;

// A purchase the store confirmed, as the journal keeps it until the save that credits it is on disk.
struct PurchaseEntry {
    std::string Transaction;
    std::string Product;
    std::string Player;  // the profile's name
    int Diamonds = 0;
};

// The journal is a small JSON file in the save folder. A completed purchase is written there before it
// is credited and taken out once the save holding the credit is written, so a process killed in
// between leaves the entry for the next start, which credits it unless the save already names its
// transaction.
class PurchaseLedger {
  public:
    static constexpr const char* kFile = "purchases.journal";
    // Far above any number of open purchases; a larger file is not ours.
    static constexpr std::size_t kMaxFileBytes = std::size_t{256} << 10;

    // Diamonds of a product id; 0 for one the game does not sell.
    static int DiamondsOf(const std::string& product);

    // `save` writes the game and waits until it is on disk; false when it could not.
    explicit PurchaseLedger(std::string journalPath, std::function<bool()> save)
        : path_(std::move(journalPath)), save_(std::move(save)) {}

    // A completed report credited to the profile at `playerIndex` of `data` and saved. Returns the
    // diamonds added: 0 for a report that is not a completion, a product not sold, or a transaction
    // this profile was already credited with.
    int Credit(SaveData& data, int playerIndex, const PurchaseReport& report);
    // At start: every journaled purchase not yet in its profile's save is credited (to the active
    // profile when its own is gone), the game saved, the journal removed. Returns the diamonds added.
    int Settle(SaveData& data);

    // The journal's entries; empty when there is none. A broken journal is logged (naming the file
    // and the cause) and read as empty.
    std::vector<PurchaseEntry> Journal(bool* broken = nullptr) const;
    const std::string& Path() const { return path_; }

  private:
    bool WriteJournal(const std::vector<PurchaseEntry>& entries) const;
    std::string path_;
    std::function<bool()> save_;
};

}  // namespace mw
