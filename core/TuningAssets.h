#pragma once

#include "engine/codec/JsonRecord.h"
#include "engine/scene/Math.h"

// The tuning assets designers edit: the in-game settings and the settings of single pieces.
// ConfigManager holds one of each.

struct IngameConfig {
    int _forkEffectQualityCount = 0;
    float CurveBottomHeightMin = -0.2f;
    float CurveBottomHeightMax = -0.3f;
    float CurveBottomWidthMin = 0.2f;
    float CurveBottomWidthMax = 0.3f;
    float badBlockWidth = 60.0f;
    float badBlockHeight = 70.0f;
};
CODEC_RECORD(IngameConfig, _forkEffectQualityCount, CurveBottomHeightMin, CurveBottomHeightMax,
             CurveBottomWidthMin, CurveBottomWidthMax, badBlockWidth, badBlockHeight)

struct LemonCandyConfig {
    float _moveUpRandomMin = 0.0f;
    float _moveUpRandomMax = 0.0f;
    float _moveSideswayMin = 0.0f;
    float _moveSideswayMax = 0.0f;
    float _duration = 0.0f;
    float _speed = 0.0f;
    float _speedDropMin = 0.0f;
    float _speedDropMax = 0.0f;
    float _speedAcc = 0.0f;
    float _rotMin = 0.0f;
    float _rotMax = 0.0f;
    float _rotAcc = 0.0f;
    float _sizeAcc = 0.0f;
    float _sizeTime = 0.0f;
};
CODEC_RECORD(LemonCandyConfig, _moveUpRandomMin, _moveUpRandomMax, _moveSideswayMin, _moveSideswayMax,
             _duration, _speed, _speedDropMin, _speedDropMax, _speedAcc, _rotMin, _rotMax, _rotAcc, _sizeAcc,
             _sizeTime)

struct ButterflyCandyConfig {
    // Lengths in units of the in-game camera's world (FakeCandy::WorldUnit).
    float ButterflyStartSpeed = 420.0f;       // degrees per second while one butterfly circles
    float ThreeButterflyStartSpeed = 420.0f;  // degrees per second while the three of a fusion circle
    float ButterflySpeed = 1.4f;              // lengths per second at the start of a flight
    float ButterflySpeedAcc = 6.0f;           // lengths per second squared while heading straight
    float ShadowHeight = 1.0f;                // shadow height factor
};
CODEC_RECORD(ButterflyCandyConfig, ButterflyStartSpeed, ThreeButterflyStartSpeed, ButterflySpeed,
             ButterflySpeedAcc, ShadowHeight)

struct BalloonCandyConfig {
    float ColorDeleteIntv = 0.05f;  // seconds between two removals of the plain ending
};
CODEC_RECORD(BalloonCandyConfig, ColorDeleteIntv)

struct OctopusCandyConfig {
    int pow = 5;
    float normalTime = 1.0f;
    float endTime = 0.3f;
    float scaleTime = 1.0f;
    float RotateTime = 1.0f;
    engine::Vector3 startScale{1.0f, 0.3f, 1.0f};
    engine::Vector3 scaleMax{1.3f, 1.3f, 1.0f};
    engine::Vector3 startPos{10.0f, 10.0f, 1.0f};
};

struct NewSnowmanCandyConfig {
    float _hideSnowman = 0.1f;
    float _iceTime = 0.3f;
    float _dropTime = 0.3f;
};
CODEC_RECORD(NewSnowmanCandyConfig, _hideSnowman, _iceTime, _dropTime)

// The vectors of the octopus settings keep their defaults when read from data.
CODEC_RECORD(OctopusCandyConfig, pow, normalTime, endTime, scaleTime, RotateTime)
