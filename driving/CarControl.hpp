#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/physics/WheelCollider.hpp"
#include "platform/render/Camera.hpp"

namespace game {

/// The vehicle controller on a car's body: turns the input axes "Vertical" and "Horizontal" and the on-screen
/// brake into motor and brake torque and sideways grip for the rear wheels and a steer angle for the front
/// wheels (the car is rear-wheel driven), switches the two outside cameras by the direction of travel, moves the
/// visible wheels onto their colliders and publishes the speed.
/// Needs: a RigidBody on its object; objects named "brake" (with `drift`), "Carbehindcamera", "carfrontcamera"
/// and "CarInsideCamera" (each with a Camera) in the scene.
class CarControl final : public platform::Behaviour {
public:
    // Scene data.
    platform::Object* centerOfMass = nullptr;  ///< Marker whose local position becomes the body's centre of mass.
    platform::WheelCollider* FL = nullptr;
    platform::WheelCollider* FR = nullptr;
    platform::WheelCollider* RR = nullptr;
    platform::WheelCollider* RL = nullptr;
    platform::Object* wheelFL = nullptr;  ///< Visible wheel following FL; likewise the others.
    platform::Object* wheelFR = nullptr;
    platform::Object* wheelRR = nullptr;
    platform::Object* wheelRL = nullptr;
    float maxSpeed = 0.0f;          ///< Motor torque at full throttle, N·m (a torque, despite the name).
    float maxSpeedRotation = 0.0f;  ///< Steer angle at full lock, degrees.
    /// Reverse limiter of the drivetrain, km/h backwards, > 0: reverse torque fades out over the last
    /// `reverseLimiterBand` below it and is cut beyond, as an engine at its rev limit in reverse gear would; it
    /// watches both the car's speed and each rear wheel's rim speed.
    /// `Motor` itself stays as computed; only the torque the rear wheels get is limited.
    float reverseSpeedLimit = 40.0f;
    float reverseLimiterBand = 4.0f;  ///< km/h, > 0.

    // Working values, rewritten every physics step.
    float speed = 0.0f;        ///< Speed of the body, km/h, >= 0; written at the start of each step.
    float Motor = 0.0f;        ///< Motor torque of this step, N·m.
    float brakeTorque = 0.0f;  ///< Brake torque read from the brake button this step, N·m.
    float Rotation = 0.0f;     ///< Steer angle of this step, degrees.
    platform::RigidBody* rb = nullptr;
    platform::Camera* cam1 = nullptr;     ///< "Carbehindcamera"
    platform::Camera* cam2 = nullptr;     ///< "carfrontcamera"
    platform::Camera* cam3 = nullptr;     ///< "CarInsideCamera"
    platform::WheelFrictionCurve RRside;  ///< Working copy of RR's sideways curve.
    platform::WheelFrictionCurve RLside;  ///< Working copy of RL's sideways curve.

    /// Sideways stiffness of the rear wheels while the brake is up; set from the drive mode by every controller
    /// that starts (1 Drift, 3 Normal and Two-wheel); 2 when the program starts. Run state.
    static inline float sidewaysBack = 2.0f;

    void onStart() override;
    void onPhysicsStep() override;

    static void describe(platform::Describer<CarControl>& d);

private:
    void drifting();
    void nondrifting();
    void Wheel();
    /// The motor torque `wheel` gets for `motor` (N·m): reverse torque fades out as the car or the wheel's rim
    /// nears the reverse limit.
    float limitedMotor(float motor, const platform::WheelCollider& wheel) const;

    float m_forwardKmh = 0.0f;  ///< Speed along the body's forward axis this step, km/h.
    float m_heldMotor = 0.0f;   ///< Motor torque the rear wheels last got from the button-up branch, N·m.
};

}  // namespace game
