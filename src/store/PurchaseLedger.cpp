// The purchase journal and the crediting of paid diamonds.
#include "store/PurchaseLedger.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/SaveData.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace mw {

namespace {

// Turns a confirmed purchase into diamonds on a profile, using the journal file to bridge the time
// between payment and a finished save. Credit handles a live report: it journals the entry,
// changes the profile, calls save_ and then drops the entry. Settle does the same at start for
// entries that were left behind. Both treat the profile's Purchases list as the proof of an
// earlier credit, so the diamonds and the transaction id have to reach the save together.
bool Has(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The first profile with the name wins. The pointer leads into playerList, so it must not be kept
// across a change to that list.
PlayerSaveData* ProfileNamed(SaveData& data, const std::string& name) {
    for (Player& p : data.playerList)
        if (p.SaveData.Name == name) return &p.SaveData;
    return nullptr;
}

}  // namespace

// The match is exact, and journaled entries are priced here again when read. Changing an amount
// therefore changes what a waiting entry pays, and removing a product makes a journal that names
// it count as broken.
int PurchaseLedger::DiamondsOf(const std::string& product) {
    if (product == "50diamonds") return 50;
    if (product == "130diamonds") return 130;
    if (product == "250diamonds") return 250;
    return 0;
}

// All or nothing: one bad entry discards the whole list. A missing file and a broken one both give
// an empty list, and only the flag tells them apart.
std::vector<PurchaseEntry> PurchaseLedger::Journal(bool* broken) const {
    if (broken) *broken = false;
    std::vector<PurchaseEntry> entries;
    if (!Files::Exists(path_)) return entries;
    std::string error;
    std::optional<std::string> text = Files::Read(path_, &error, kMaxFileBytes);
    auto fail = [&](const std::string& why) {
        Log::Error("Purchase journal " + path_ + ": " + why);
        if (broken) *broken = true;
        return std::vector<PurchaseEntry>{};
    };
    if (!text) return fail(error);
    // The false turns exceptions off, so malformed text yields a discarded value that the next
    // line tests.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) return fail("not a JSON list of purchases");
    for (std::size_t i = 0; i < j.size(); ++i) {
        const nlohmann::json& e = j[i];
        // The object test must come first, since value() throws on other types. The null default
        // makes a missing key fail its type test instead of throwing.
        if (!e.is_object() || !e.value("Transaction", nlohmann::json()).is_string() ||
            !e.value("Product", nlohmann::json()).is_string() ||
            !e.value("Player", nlohmann::json()).is_string() ||
            !e.value("Diamonds", nlohmann::json()).is_number_integer())
            return fail("entry " + std::to_string(i + 1) +
                        " lacks Transaction, Product, Player (texts) or Diamonds (a whole number)");
        PurchaseEntry entry;
        entry.Transaction = e["Transaction"].get<std::string>();
        entry.Product = e["Product"].get<std::string>();
        entry.Player = e["Player"].get<std::string>();
        // An entry for "50diamonds" that claims 9999 is read as 50; the file's number only has to
        // be a whole one.
        entry.Diamonds = DiamondsOf(entry.Product);
        // The amount is the product's, whatever the file says: a hand-edited journal buys nothing.
        if (entry.Diamonds == 0) return fail("entry " + std::to_string(i + 1) + " names no product on sale");
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool PurchaseLedger::WriteJournal(const std::vector<PurchaseEntry>& entries) const {
    std::string error;
    // An empty list is stored as no file at all, which Journal reads back as nothing pending.
    if (entries.empty()) {
        if (Files::Remove(path_, &error)) return true;
        Log::Error("Purchase journal: " + error);
        return false;
    }
    nlohmann::json j = nlohmann::json::array();
    for (const PurchaseEntry& e : entries)
        j.push_back({{"Transaction", e.Transaction},
                     {"Product", e.Product},
                     {"Player", e.Player},
                     {"Diamonds", e.Diamonds}});
    if (Files::WriteAtomic(path_, j.dump(), &error)) return true;
    Log::Error("Purchase journal: " + error);
    return false;
}

int PurchaseLedger::Credit(SaveData& data, int playerIndex, const PurchaseReport& report) {
    if (report.outcome != PurchaseOutcome::Completed) return 0;
    const int diamonds = DiamondsOf(report.product);
    if (diamonds == 0) {
        Log::Warning("Purchase of \"" + report.product + "\" completed, but the game sells no such product");
        return 0;
    }
    if (report.transaction.empty()) {
        Log::Error("Purchase of \"" + report.product + "\" completed without a transaction id; not credited");
        return 0;
    }
    // An index out of range, such as -1, is not refused here: the profile stays null and the
    // purchase is journaled without a credit.
    const bool valid = playerIndex >= 0 && playerIndex < static_cast<int>(data.playerList.size());
    PlayerSaveData* profile =
        valid ? &data.playerList[static_cast<std::size_t>(playerIndex)].SaveData : nullptr;
    if (profile && Has(profile->Purchases, report.transaction)) {
        Log::Info("Purchase " + report.transaction + " reported again; it was credited already");
        return 0;
    }
    std::vector<PurchaseEntry> entries = Journal();
    // A transaction may be reported again while its entry still waits, for example after a report
    // with no profile; the check keeps it from being listed twice.
    const bool journaled = std::any_of(entries.begin(), entries.end(), [&](const PurchaseEntry& e) {
        return e.Transaction == report.transaction;
    });
    if (!journaled) {
        entries.push_back(
            {report.transaction, report.product, profile ? profile->Name : std::string(), diamonds});
        WriteJournal(entries);
    }
    if (!profile) {
        // Paid for, so kept: the next start credits it to the profile active then.
        Log::Error("Purchase " + report.transaction +
                   " completed with no active profile; kept for the next start");
        return 0;
    }
    // Both changes come before save_, so that no save holds the diamonds without the id that
    // blocks a second credit.
    profile->AddDiamond(diamonds);
    profile->Purchases.push_back(report.transaction);
    Log::Info("Purchase " + report.transaction + " of \"" + report.product +
              "\": " + std::to_string(diamonds) + " diamonds");
    // If the save fails, the entry stays for Settle, yet the diamonds are still returned because
    // the profile in memory has them. Only this transaction is removed; other waiting entries are
    // written back.
    if (save_ && save_()) {
        entries.erase(
            std::remove_if(entries.begin(), entries.end(),
                           [&](const PurchaseEntry& e) { return e.Transaction == report.transaction; }),
            entries.end());
        WriteJournal(entries);
    }
    return diamonds;
}

int PurchaseLedger::Settle(SaveData& data) {
    bool broken = false;
    std::vector<PurchaseEntry> entries = Journal(&broken);
    if (broken) {
        // Kept beside, never deleted: it may be the only record of a paid purchase.
        std::string error;
        if (!Files::Rename(path_, path_ + ".bad", &error)) Log::Error("Purchase journal: " + error);
        return 0;
    }
    if (entries.empty()) return 0;
    int added = 0;
    std::vector<PurchaseEntry> left;
    for (const PurchaseEntry& e : entries) {
        PlayerSaveData* profile = ProfileNamed(data, e.Player);
        // The entry's own profile is looked up first; the active one is only the fallback when no
        // profile has that name.
        if (!profile && data.ValidActivePlayerIndex())
            profile = &data.playerList[static_cast<std::size_t>(data.ActivePlayerIndex)].SaveData;
        if (!profile) {
            left.push_back(e);
            continue;
        }
        // Credited in an earlier run whose save succeeded. Since it is not added to left, the
        // rewrite below drops it.
        if (Has(profile->Purchases, e.Transaction)) continue;
        profile->AddDiamond(e.Diamonds);
        profile->Purchases.push_back(e.Transaction);
        added += e.Diamonds;
        Log::Info("Purchase " + e.Transaction + " of \"" + e.Product + "\" credited at start to \"" +
                  profile->Name + "\": " + std::to_string(e.Diamonds) + " diamonds");
    }
    // Until the save is on disk the journal stays: the next start tries again from the old save.
    if (added > 0 && !(save_ && save_())) return added;
    // Reached after a good save or when nothing was added. With one new entry of 130, one already
    // credited and one without a profile, added is 130 and only the last is kept.
    WriteJournal(left);
    return added;
}

}  // namespace mw
