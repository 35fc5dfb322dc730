#pragma once

// What the popups that start a Facebook login (settings, hearts) do when it succeeds.
namespace facebook_login {

// When the Facebook player is not the user playing, the common popup "1018" opens and its close
// restarts the client on that account; with the same user (or no player or manager) nothing.
void RestartIfOtherAccount();

}  // namespace facebook_login
