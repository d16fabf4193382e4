// Codes and limits shared by the competition records: event types, athlete
// statuses, mark values and attempt codes, the special flight numbers, the
// up slots, the version tags of the data file, and the packed athlete
// reference with the limits its width imposes.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------- event types

using EventTypeCode = uint32_t;

constexpr EventTypeCode EventTypeBase = 0x10000000;
constexpr EventTypeCode EventClassVertical = 0x20000;
constexpr EventTypeCode EventClassJump = 0x40000;
constexpr EventTypeCode EventClassThrow = 0x80000;
constexpr EventTypeCode EventClassHorizontal = 0xC0000;

constexpr EventTypeCode EventTypeHighJump = 0x10020001;
constexpr EventTypeCode EventTypePoleVault = 0x10020002;
constexpr EventTypeCode EventTypeLongJump = 0x10040004;
constexpr EventTypeCode EventTypeTripleJump = 0x10040008;
constexpr EventTypeCode EventTypeDiscusThrow = 0x10080010;
constexpr EventTypeCode EventTypeHammerThrow = 0x10080020;
constexpr EventTypeCode EventTypeJavelinThrow = 0x10080040;
constexpr EventTypeCode EventTypeShotPut = 0x10080080;
constexpr EventTypeCode EventTypeWeightThrow = 0x10080100;
constexpr EventTypeCode EventTypeOtherThrow = 0x10080200;

inline bool IsVerticalEvent(EventTypeCode type) { return (type & EventClassVertical) != 0; }
inline bool IsHorizontalEvent(EventTypeCode type) { return (type & EventClassHorizontal) != 0; }

// ---------------------------------------------------------------- athletes and marks

enum AthleteStatus : int {
    StatusNotCheckedIn = 0,
    StatusCheckedIn = 1,
    StatusAlive = 2,
    StatusSuspended = 3,
    StatusQualified = 4,
    StatusRetired = 6,
    StatusFinished = 8,
};

// Mark values: a distance or height in metres (metric) or inches (English),
// or one of these codes.
constexpr double MarkEmpty = 0.0;
constexpr double MarkPass = -3.0;
constexpr double MarkFoul = -4.0;
constexpr double MarkNoMark = -5.0;
constexpr double WindNone = -6.0;

enum AttemptCode : int { AttemptNone = 0, AttemptMake = -1, AttemptMiss = -2, AttemptPass = -3 };

enum MeasureSystem : int { MeasureMetric = 0, MeasureEnglish = 1 };

enum Rulebook : int { RulebookNCAA = 0, RulebookUSATF = 1, RulebookWorldAthletics = 2, RulebookHighSchool = 3 };

// ---------------------------------------------------------------- flights

constexpr int FlightCombinedFinal = 8192;
constexpr int FlightJumpOffBase = 0x4000;
constexpr int AliveGroupsOff = 9997;

// The four up slots of a flight and their special values.
enum UpSlotIndex : int { UpSlotUp = 0, UpSlotOnDeck = 1, UpSlotInHole = 2, UpSlotTempUp = 3, UpSlotCount = 4 };
enum UpSlot : int { UpNone = -1, UpNobody = -2, UpPastHeight = -3 };

// ---------------------------------------------------------------- data file tags

constexpr int32_t TagDataFile = 0x20001;
constexpr int32_t TagEvent = 0x20002;
constexpr int32_t TagRound = 0x20003;
constexpr int32_t TagFlightOldest = 0x20004;  // oldest flight record still read
constexpr int32_t TagFlight = 0x20007;
constexpr int32_t TagAthlete = 0x20005;
constexpr int32_t TagMark = 0x20006;
constexpr int32_t TagVerticalEvent = 0x20008;
constexpr int32_t TagHorizontalEvent = 0x20009;
constexpr int32_t TagHorizontalLegacyTexts = 0x20007;  // old horizontal record with texts
constexpr int32_t TagHorizontalNoControls = 0x20008;   // old horizontal record without points
constexpr int32_t TagEventRecord = 0x20009;
constexpr int32_t TagLaserShot = 0x2000B;
constexpr int32_t TagControlBoard = 0x2000C;

// ---------------------------------------------------------------- athlete references

// An athlete of the document: event index in bits 20-31, round index in
// bits 16-19, flight index in bits 8-15, athlete index in bits 0-7. -1 is an
// empty entry; an athlete byte of 255 names no athlete.
using AthleteRef = int32_t;

constexpr int MaxEvents = 4096;   // 12 bits of event index
constexpr int MaxRounds = 16;     // per event
constexpr int MaxFlights = 256;   // per round
constexpr int MaxAthletes = 255;  // per flight; 255 itself means "no athlete"
constexpr AthleteRef AthleteRefEmpty = -1;

inline AthleteRef MakeAthleteRef(int event, int round, int flight, int athlete) {
    const uint32_t v = (static_cast<uint32_t>(event) & 0xFFFu) << 20 | (static_cast<uint32_t>(round) & 0xFu) << 16 |
                       (static_cast<uint32_t>(flight) & 0xFFu) << 8 | (static_cast<uint32_t>(athlete) & 0xFFu);
    return static_cast<AthleteRef>(v);
}
inline int AthleteRefEvent(AthleteRef ref) { return static_cast<int>(static_cast<uint32_t>(ref) >> 20); }
inline int AthleteRefRound(AthleteRef ref) { return static_cast<int>((static_cast<uint32_t>(ref) >> 16) & 0xFu); }
inline int AthleteRefFlight(AthleteRef ref) { return static_cast<int>((static_cast<uint32_t>(ref) >> 8) & 0xFFu); }
inline int AthleteRefAthlete(AthleteRef ref) { return static_cast<int>(static_cast<uint32_t>(ref) & 0xFFu); }
