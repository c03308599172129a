/*
 * Gives names to the numbers that say how a call ended. The response resolver copies the
 * envelope's "result_code" into the response unchanged and compares it only with 0, so these
 * values must equal what the server sends, and an unlisted number passes through as it is. The
 * structs hold constants only and are used without an instance. Values are unique across all
 * three; keep them so, because the compiler reports a duplicate only where both names are cases of
 * one switch.
 */
#pragma once
// Result codes of the protocol: the framework's, the game server's, and those only the client produces for its
// error dialogs. Each class extends the one before, so every code is reachable from ClientResultCode.

namespace Orvane::Network {

// The client also stores -1 for failures it finds itself, such as a network error or an unreadable
// answer. That value has no constant here, so code that handles every outcome must allow for it.
struct ResultCode {
    // Not proof of success by itself: a call dropped by the queue also ends with 0, but with an
    // error record. Test the response's Error as well.
    static constexpr int Success = 0;
    static constexpr int UnknownError = 1;
    static constexpr int InvalidConfiguration = 2;
    static constexpr int InvalidArgument = 3;
    static constexpr int DatabaseError = 4;
    static constexpr int InvalidEnvironment = 5;
    static constexpr int FileNotFound = 6;
    static constexpr int FileNotOpen = 7;
    static constexpr int InvalidTransaction = 8;
    static constexpr int ProhibitedMethod = 9;
    // A code carried by a readable envelope. When the client itself cannot decrypt an answer, the
    // response gets -1 with ApiErrorType::CryptoError instead.
    static constexpr int DecryptFailure = 10;
};

}  // namespace Orvane::Network

namespace Server {

// A constant added here under a name that ResultCode already has would compile and hide the
// inherited one: a second InvalidArgument would make AppResultCode::InvalidArgument differ from
// ResultCode::InvalidArgument, which is 3.
struct AppResultCode : Orvane::Network::ResultCode {
    // Separate from JsonParseError (10003): this one can arrive as a result code, while an answer
    // the client cannot parse never yields a server code.
    static constexpr int InvalidJson = 100;
    static constexpr int SessionError = 101;
    // The hash the client sends covers the path, the body as sent, the session id and the secret,
    // so altering any of them after hashing gives a different digest.
    static constexpr int InvalidRequestHash = 102;
    static constexpr int InvalidMasterdata = 103;
    static constexpr int UnsupportedLanguage = 104;
    static constexpr int UpdateClientVersion = 105;
    static constexpr int EmptyArgument = 106;
    // Separate from InvalidMasterdata (103). The client leaves the master data version header out
    // when its hash is empty, so the server may see no value at all.
    static constexpr int InvalidMasterDataVersionHash = 107;
    static constexpr int MasterDataNotFound = 108;
    static constexpr int SessionMultiplexRequest = 109;
    static constexpr int InvalidRequestObject = 110;
    // The numbering has gaps, here from 111 to 119, so a value lying between two listed codes need
    // not be a listed code.
    static constexpr int InvalidAssetbundleVersionHash = 120;
    static constexpr int UpdateSlaveDatabase = 180;
    static constexpr int InvalidAccountUser = 201;
    static constexpr int UuidCreationError = 205;
    static constexpr int UserIdentificationError = 206;
    static constexpr int TakeOverIdCreationError = 208;
    static constexpr int TakeOverPasswordInvalid = 209;
    static constexpr int UserSessionUpdateError = 210;
    static constexpr int TakeOverAuthenticationError = 211;
    static constexpr int UserNotFound = 300;
    static constexpr int UserAlreadyExists = 301;
    static constexpr int WrongUuid = 302;
    static constexpr int UserDuplicated = 303;
    static constexpr int WrongUserid = 304;
    static constexpr int UserBanned = 310;
    static constexpr int IncludeNgWord = 311;
    static constexpr int IncorrectPlatform = 313;
    static constexpr int InvalidNameString = 314;
    static constexpr int UserOverflowParameter = 320;
    static constexpr int UserShortenParameter = 321;
    static constexpr int UserActionPointShorten = 322;
    static constexpr int UserActionPointOverflow = 323;
    static constexpr int UserTransactionNotFound = 330;
    // InvalidTransaction (8) is inherited and also reachable through this struct; the two names
    // are close but the values are unrelated.
    static constexpr int InvalidUserTransaction = 331;
    static constexpr int TutorialAlreadyCompleted = 361;
    static constexpr int UserTutorialInvalidState = 362;
    static constexpr int UserTutorialInvalidSequence = 363;
    static constexpr int UserTutorialNotFound = 364;
    static constexpr int ItemNotFound = 400;
    static constexpr int UserItemNotFound = 401;
    static constexpr int UserItemCountShorten = 402;
    static constexpr int UserItemOverflow = 403;
    static constexpr int UserItemCountOverflow = 404;
    static constexpr int UserItemTypeOverflow = 405;
    static constexpr int ItemCategoryDifferent = 420;
    static constexpr int ItemUsageDifferent = 421;
    static constexpr int ItemCapOver = 440;
    static constexpr int InvalidHeartCount = 500;
    static constexpr int LevelUpCostShortage = 501;
    static constexpr int UserSkillNotFound = 502;
    static constexpr int UserLevelItemNotFound = 503;
    static constexpr int LayoutSameItem = 504;
    static constexpr int LayoutInvalidSpotType = 505;
    static constexpr int LayoutCannotRemove = 506;
    static constexpr int SkillNotUsable = 550;
    static constexpr int InvalidReadStory = 600;
    static constexpr int UserDeliveryItemExpired = 1000;
    static constexpr int UserDeliveryItemAlreadyProcessed = 1001;
    static constexpr int UserDeliveryItemNotFound = 1002;
    static constexpr int UserDeliveryItemInvalidHistory = 1003;
    static constexpr int CantPurchaseItem = 1200;
    static constexpr int PayPriceDifferent = 1201;
    static constexpr int PayTypeDifferent = 1202;
    static constexpr int ShopItemNotInPeriod = 1203;
    static constexpr int ShopPurchaseConditions = 1204;
    static constexpr int ShopOverBuyLimitCount = 1205;
    static constexpr int GachaNotOpen = 1300;
    static constexpr int GachaInvalidPaymentItem = 1301;
    static constexpr int GachaInvalidPlayCount = 1302;
    // The gacha codes skip from 1302 to 1312 and have further gaps after it, so compare with
    // single constants, not with a range.
    static constexpr int InvalidPaymentType = 1312;
    static constexpr int InvalidPaymentItemCount = 1314;
    static constexpr int InvalidPrice = 1315;
    static constexpr int InvalidCountType = 1316;
    static constexpr int NotBeginnerGachaTarget = 1318;
    static constexpr int TargetRarityItmeNotFound = 1319;
    static constexpr int InvalidGachaCampaign = 1320;
    static constexpr int InvalidStep = 1321;
    static constexpr int GachaNotFound = 1322;
    static constexpr int GachaNotAdreset = 1323;
    static constexpr int MissionNotAchieved = 1600;
    static constexpr int InvalidMission = 1601;
    static constexpr int SerialCampaignNotOpen = 1701;
    static constexpr int SerialNotFound = 1702;
    static constexpr int SerialCodeAlreadyConsumed = 1703;
    static constexpr int SerialCodeUserDuplication = 1704;
    static constexpr int SerialCodeUserAlreadyRegistered = 1705;
    static constexpr int AdvertisementNotViewable = 1801;
    static constexpr int AdvertisementViewCountOver = 1802;
    static constexpr int UserMusicNotFound = 1901;
    static constexpr int InvalidUserMusicState = 1902;
    static constexpr int FriendRequestExists = 2000;
    static constexpr int FriendAlreadyFriend = 2001;
    static constexpr int FriendMaxSendRequestCount = 2002;
    static constexpr int FriendCodeNotEntered = 2003;
    static constexpr int FriendNotFound = 2004;
    static constexpr int FriendMaxFriend = 2005;
    static constexpr int FriendTargetMaxFriend = 2006;
    static constexpr int FriendAlreadyApplied = 2007;
    static constexpr int FriendInvalidArgment = 2008;
    static constexpr int FriendAlreadyResponsed = 2009;
    static constexpr int FriendInstanceNotFound = 2010;
    static constexpr int FriendIllegalHandler = 2011;
    static constexpr int FriendResponseNotFound = 2012;
    static constexpr int EventNotOpen = 3000;
    static constexpr int EventRewardAlreadyReceived = 3001;
    static constexpr int EventRewardConditionNotFill = 3002;
    static constexpr int EventInvalidClickCount = 3003;
    // The first three passport codes mirror the event codes with 1000 added (3001 and 4001, 3002
    // and 4002), but the match ends at 3003 and 4003. Do not work one group out from the other.
    static constexpr int PassportNotOpen = 4000;
    static constexpr int PassportRewardAlreadyReceived = 4001;
    static constexpr int PassportRewardConditionNotFill = 4002;
    static constexpr int PassportTiketNonCurrent = 4003;
    static constexpr int PassportTiketNonPayment = 4004;
    static constexpr int CurrentPassportNonTiket = 4005;
    static constexpr int CurrentPassportMultiPayment = 4006;
    static constexpr int CurrentPassportRegisted = 4007;
    static constexpr int InvalidPassportPoint = 4008;
    static constexpr int RoomRegistrationError = 5000;
    static constexpr int RoomNotFound = 5001;
    static constexpr int RoomParticipationError = 5002;
    static constexpr int RoomUserOverflow = 5003;
    static constexpr int RoomGetLockTimeOut = 5004;
    // Stands apart from the room codes, which end at 5004, so a test for 5000 to 5004 misses it.
    static constexpr int MatchingInvalidParticipateCondition = 5050;
    static constexpr int AdminUserNotFound = 8000;
    static constexpr int AdminAuthenticationError = 8001;
    static constexpr int AdminAuthorizationError = 8002;
    static constexpr int AdminOperationNotAllowed = 8003;
    static constexpr int AdminSessionError = 8004;
    static constexpr int AdminNotCreatedSession = 8005;
    static constexpr int MaintenanceAll = 9000;
    // The highest server code listed. New server codes must stay below 10001, where the client's
    // own codes begin, or the two could no longer be told apart.
    static constexpr int MaintenanceAllEmergency = 9001;
};

// The response resolver does not write these numbers. It leaves -1 in ResultCode and names the
// cause in ErrorType, whose NetworkError, CryptoError and JsonParseError have the same names as
// the first three constants; ApiErrorType::ClientError has no namesake here.
struct ClientResultCode : AppResultCode {
    // The matching error type covers both a failed transport and an HTTP status of 400 or more;
    // the record's ResponseCode holds the status.
    static constexpr int NetworkError = 10001;
    static constexpr int CryptoError = 10002;
    static constexpr int JsonParseError = 10003;
    // Not put in by the response resolver: an unknown server number, say 7777, stays 7777 in the
    // response.
    static constexpr int UndefinedResultCode = 99999;
};

}  // namespace Server
