#pragma once

#include <cstdint>

// The error codes the game server sends in ToC_ERROR.code. Codes below GameActionBase are
// account, session and server faults; codes from it on are faults of one game action.
struct ServerErrorCode {
    static constexpr int32_t HashError = 100000;
    static constexpr int32_t ParseError = 100001;
    static constexpr int32_t LockError = 100002;
    static constexpr int32_t SendError = 100003;
    static constexpr int32_t EncryptError = 100004;
    static constexpr int32_t DecryptError = 100005;
    static constexpr int32_t SessionError = 100006;
    static constexpr int32_t FaceBookError = 100007;
    static constexpr int32_t PaymentError = 100008;
    static constexpr int32_t EventFunction = 100009;
    static constexpr int32_t MongoError = 100010;
    static constexpr int32_t ENVError = 100011;
    static constexpr int32_t SyncError = 100012;
    static constexpr int32_t ServerUpdated = 100013;
    static constexpr int32_t TransferError = 100014;
    static constexpr int32_t MaxAreaError = 100015;
    static constexpr int32_t NoSQLError = 100016;
    static constexpr int32_t RequestErr = 100017;
    static constexpr int32_t ServerCheck = 100018;
    static constexpr int32_t ClientVersionError = 100019;
    static constexpr int32_t RestrictUser = 100020;
    static constexpr int32_t Etc = 100021;
    static constexpr int32_t GameLeaveAccount = 100024;
    static constexpr int32_t GameLeaveTermAccount = 100025;
    static constexpr int32_t GameLeaveRequest = 100026;
    static constexpr int32_t GameLeaveCancel = 100027;
    static constexpr int32_t PacketIdError = 100036;
    static constexpr int32_t StageError = 200000;
    static constexpr int32_t StageSessionError = 200001;
    static constexpr int32_t RubyError = 200002;
    static constexpr int32_t ProductCodeError = 200003;
    static constexpr int32_t MailError = 200004;
    static constexpr int32_t AdminSecedeError = 200005;
    static constexpr int32_t NotPackage = 200006;
    static constexpr int32_t PackagePrice = 200007;
    static constexpr int32_t OncePackage = 200008;
    static constexpr int32_t PaymentCancelLackError = 200009;
    static constexpr int32_t PaymentCancelNotFindError = 200010;
    static constexpr int32_t PaymentCancelAlreadyRefundError = 200011;
    static constexpr int32_t PaymentCancelAlreadyRewardError = 200012;
    static constexpr int32_t PaymentCancelNotRewardedError = 200013;
    static constexpr int32_t RewardCancelLackError = 200014;
    static constexpr int32_t FriendMailCoolTimeError = 200015;
    static constexpr int32_t StartLifeError = 200016;

    // First code of the game-action faults.
    static constexpr int32_t GameActionBase = StageError;

    // Whether the code refuses a store payment for good (the receipt, the product or the order is
    // wrong): a verdict, not a fault to try again at the next start.
    static constexpr bool IsDefinitivePaymentRefusal(int32_t code) {
        return code == PaymentError || code == ProductCodeError || code == NotPackage ||
               code == PackagePrice || code == OncePackage ||
               (code >= PaymentCancelLackError && code <= PaymentCancelNotRewardedError);
    }
};
