#include "engine/net/HttpRequest.h"

#include "engine/net/HttpClient.h"

namespace engine::net {

void HttpRequest::Abort() {
    if (done) return;
    if (client_ != nullptr) {
        client_->Cancel(*this);  // the client marks the request aborted
        return;
    }
    done = true;
    error = kAbortedError;
    response.clear();
    progress = 1.0f;
    onDone = nullptr;
}

}  // namespace engine::net
