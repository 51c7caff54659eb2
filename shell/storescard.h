#pragma once
// A child window that keeps an edited card (the compose window) stores it
// into its document when the main frame closes.
class CStoresCurrentCard {
public:
    virtual ~CStoresCurrentCard() = default;
    virtual void StoreCurrentCard() = 0;
};
