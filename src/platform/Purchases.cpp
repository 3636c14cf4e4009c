// The local purchase service.
#include "platform/Purchases.h"

#include "platform/Log.h"

namespace mw {

// Keeps a catalogue keyed by product id and at most one open purchase. Buy stores a copy of the
// product together with its callback and then calls the presenter; Complete closes the purchase
// and reports how it ended through that callback. A refusal in Buy is logged and reported at once,
// and leaves an open purchase as it was.
void Purchases::AddProduct(Product product) {
    for (Product& p : catalogue_)
        if (p.id == product.id) {
            p = std::move(product);
            return;
        }
    catalogue_.push_back(std::move(product));
}

const Product* Purchases::Find(const std::string& id) const {
    for (const Product& p : catalogue_)
        if (p.id == id) return &p;
    return nullptr;
}

void Purchases::Buy(const std::string& productId, Done done) {
    PurchaseReport report;
    report.product = productId;
    const Product* product = Find(productId);
    if (!product || open_) {
        report.reason =
            product ? "another purchase is open" : "the catalogue has no product \"" + productId + "\"";
        Log::Warning("Purchase of \"" + productId + "\" failed: " + report.reason);
        if (done) done(report);
        return;
    }
    open_ = *product;
    done_ = std::move(done);
    // Both members are set first, so a Complete called from within the presenter finds the
    // purchase and its callback.
    if (presenter_) presenter_(*open_);
}

void Purchases::Complete(PurchaseOutcome outcome) {
    if (!open_) return;
    PurchaseReport report;
    report.outcome = outcome;
    report.product = open_->id;
    if (outcome == PurchaseOutcome::Completed)
        report.transaction = prefix_ + "-" + std::to_string(++count_);
    else
        report.reason =
            outcome == PurchaseOutcome::Cancelled ? "cancelled by the player" : "the store failed";
    open_.reset();
    // The handler may start the next purchase.
    Done done = std::move(done_);
    // Cleared before the call, because clearing afterwards would wipe the callback of a Buy made
    // inside the handler.
    done_ = nullptr;
    if (done) done(report);
}

PurchaseOutcome Purchases::TakeNextOutcome() {
    const PurchaseOutcome o = next_;
    next_ = PurchaseOutcome::Completed;
    return o;
}

}  // namespace mw
