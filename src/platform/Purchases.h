// The in-app purchase service: a local stand-in whose confirmation panel is drawn by the game.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mw {

enum class PurchaseOutcome { Completed, Cancelled, Failed };

struct Product {
    std::string id;
    std::string price;  // the store's localized price text
};

struct PurchaseReport {
    PurchaseOutcome outcome = PurchaseOutcome::Failed;
    std::string product;
    std::string transaction;  // set on completion only; unique per purchase
    std::string reason;       // why it failed or was cancelled
};

// No store can be reached from this game: a purchase is a confirmation panel the game puts up (see
// the presenter); the player confirms or cancels it. Nothing is charged. One purchase at a time.
class Purchases {
  public:
    using Presenter = std::function<void(const Product& product)>;
    using Done = std::function<void(const PurchaseReport& report)>;

    // `transactionPrefix` makes the ids of this run differ from those of every other run.
    explicit Purchases(std::string transactionPrefix = "local") : prefix_(std::move(transactionPrefix)) {}

    void AddProduct(Product product);
    // nullptr for an id the catalogue does not know.
    const Product* Find(const std::string& id) const;
    const std::vector<Product>& Catalogue() const { return catalogue_; }

    void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

    // Starts the purchase; `done` hears how it ends. An unknown product, or a purchase while another
    // is open, fails at once.
    void Buy(const std::string& productId, Done done);
    // The product of the open purchase, if any.
    const Product* Open() const { return open_ ? &*open_ : nullptr; }
    // Ends the open purchase; nothing when none is open.
    void Complete(PurchaseOutcome outcome);

    // Scripted runs: the panel ends the purchase itself with the next outcome; one purchase, then the
    // default (confirmed) returns.
    void SetAutomatic(bool automatic) { automatic_ = automatic; }
    bool Automatic() const { return automatic_; }
    void SetNextOutcome(PurchaseOutcome outcome) { next_ = outcome; }
    PurchaseOutcome TakeNextOutcome();

  private:
    std::string prefix_;
    uint64_t count_ = 0;
    std::vector<Product> catalogue_;
    std::optional<Product> open_;
    Done done_;
    Presenter presenter_;
    bool automatic_ = false;
    PurchaseOutcome next_ = PurchaseOutcome::Completed;
};

}  // namespace mw
