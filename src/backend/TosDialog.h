#pragma once

#include <functional>
#include <memory>
#include <string>

#include "src/backend/ITermsDialogView.h"
#include "src/backend/Session.h"
#include "src/backend/TermsStore.h"

namespace Rollshot::Backend {

enum class TosState { TosStateUnknown = 0, TosStateNotAccepted = 1, TosStateAccepted = 2 };

// The terms-of-service dialog of one check. With a session it asks the backend and tells it of
// an acceptance; without one it goes by what the device remembers. Every acceptance is kept on
// the device as well. Hold it in a shared_ptr: answers keep it alive until they come.
class TosDialog : public std::enable_shared_from_this<TosDialog> {
public:
    using ErrorCallback = std::function<void(int code, const std::string& message)>;

    // `session` null: offline.
    TosDialog(Session* session, std::string locale, ITermsDialogView& view, TermsStore& store);

    // The state as it stands; on a backend failure, `onError` (and nothing else).
    void Initialize(std::function<void(TosState)> onSuccess, ErrorCallback onError);
    // Shows the dialog; `onDismissed` gets the state after it closed.
    void Show(std::function<void(TosState)> onDismissed);

    // Tells the backend of an acceptance made while offline, if any.
    static void SyncStoredAcceptance(Session& session, TermsStore& store);

private:
    Session* _session;
    std::string _locale;
    ITermsDialogView& _view;
    TermsStore& _store;
    int _version = 1;
};

}  // namespace Rollshot::Backend
