/*
 * Drives the car once per physics step in a fixed chain: body velocity, throttle, brake, rear
 * wheel torque, camera choice, steering, then the visible wheels. onStart() must have found the
 * rigid body, or each step returns at once. The torque read from the "brake" object picks between
 * drifting() and nondrifting(), which set grip and torque on the same two rear wheels and share
 * m_heldMotor. Other behaviours read the published `speed`.
 */
#include "driving/CarControl.hpp"

#include <algorithm>

#include "driving/drift.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Input.hpp"
#include "progress/DriftSelect.hpp"

namespace game {

namespace {

platform::Camera* cameraNamed(platform::Scene& scene, const char* name) {
    platform::Object* o = scene.find(name);
    return o ? o->getComponent<platform::Camera>() : nullptr;
}

void placeWheel(const platform::Behaviour& self, const platform::WheelCollider* collider, platform::Object* model,
                const char* what) {
    if (!self.present(collider, what) || !self.present(model, what)) return;
    platform::Vec3 position;
    platform::Quat rotation;
    collider->getWorldPose(position, rotation);
    model->transform().setPosition(position);
    model->transform().setRotation(rotation);
}

}  // namespace

void CarControl::onStart() {
    const float mode = DriftSelect::drifting;
    // Any other mode leaves the value alone; being static, it is then still 2 or whatever an
    // earlier controller set.
    if (mode == 2.0f || mode == 3.0f) sidewaysBack = 3.0f;
    else if (mode == 1.0f) sidewaysBack = 1.0f;

    rb = object().getComponent<platform::RigidBody>();
    if (present(rb, "CarControl's rigid body (on its own object)") && present(centerOfMass, "CarControl.centerOfMass"))
        rb->setCenterOfMass(centerOfMass->transform().localPosition);

    platform::Scene& s = scene();
    cam1 = cameraNamed(s, "Carbehindcamera");
    cam3 = cameraNamed(s, "CarInsideCamera");
    cam2 = cameraNamed(s, "carfrontcamera");
    if (present(cam1, "CarControl: the camera \"Carbehindcamera\"")) cam1->enabled = true;

    // The wheel models move in physics steps, like the body they belong to: drawn between steps as well.
    for (platform::Object* model : {wheelFL, wheelFR, wheelRR, wheelRL})
        if (model) model->transform().setInterpolated(true);
}

void CarControl::onPhysicsStep() {
    if (!rb) return;  // logged when the car first ran
    // The length counts sideways and vertical motion too and carries no direction; 10 m/s gives 36
    // km/h.
    speed = platform::length(rb->velocity()) * 3.6f;
    const float forward = transform().inverseTransformDirection(rb->velocity()).z;
    // Signed, negative in reverse. It must be set before the torque calls below, because
    // limitedMotor() reads it.
    m_forwardKmh = forward * 3.6f;

    const float v = platform::input().axis("Vertical");
    // With maxSpeed 1000, full forward input gives 500 and full reverse gives -1000.
    Motor = v < 0.0f ? v * maxSpeed : v * maxSpeed * 0.5f;  // reversing gets the full torque

    const platform::Object* brake = scene().find("brake");
    const drift* brakeButton = brake ? brake->getComponent<drift>() : nullptr;
    brakeTorque =
        present(brakeButton, "CarControl: the object \"brake\" with its drift") ? brakeButton->brakeTorque : 0.0f;
    if (brakeTorque != 0.0f) drifting();
    else nondrifting();

    // While the inside camera is on, the outside pair is left as it is.
    if (!(cam3 && cam3->enabled) && present(cam1, "CarControl: the camera \"Carbehindcamera\"") &&
        present(cam2, "CarControl: the camera \"carfrontcamera\"")) {
        // When the input is zero or opposes the motion, neither branch runs and the last view
        // stays: pulling back while rolling forward at 5 m/s changes nothing until the car has
        // almost stopped.
        if (forward <= 0.01f && Motor < 0.0f) {
            cam1->enabled = true;
            cam2->enabled = false;
        } else if (forward > 0.0f && Motor > 0.0f) {
            cam1->enabled = false;
            cam2->enabled = true;
        }
    }

    Rotation = maxSpeedRotation * platform::input().axis("Horizontal");
    if (present(FR, "CarControl.FR")) FR->steerAngle = Rotation;
    if (present(FL, "CarControl.FL")) FL->steerAngle = Rotation;

    Wheel();
}

void CarControl::drifting() {
    if (!present(RR, "CarControl.RR") || !present(RL, "CarControl.RL")) return;
    // The whole curve is copied, changed and written back, so only its stiffness differs and its
    // other values survive.
    RRside = RR->sidewaysFriction;
    RLside = RL->sidewaysFriction;
    RRside.stiffness = 0.8f;
    RLside.stiffness = 0.8f;
    RR->sidewaysFriction = RRside;
    RL->sidewaysFriction = RLside;
    // The motor torque stays as the last step without the brake left it.
    RR->brakeTorque = brakeTorque;
    RL->brakeTorque = brakeTorque;
    // The rear wheels keep the torque of the last step without the button, but the limiter still watches it.
    RR->motorTorque = limitedMotor(m_heldMotor, *RR);
    RL->motorTorque = limitedMotor(m_heldMotor, *RL);
}

void CarControl::nondrifting() {
    if (!present(RR, "CarControl.RR") || !present(RL, "CarControl.RL")) return;
    RRside = RR->sidewaysFriction;
    RLside = RL->sidewaysFriction;
    RRside.stiffness = sidewaysBack;
    RLside.stiffness = sidewaysBack;
    RR->sidewaysFriction = RRside;
    RL->sidewaysFriction = RLside;
    // Kept before limiting, so that drifting() can limit it afresh against the speeds of each
    // later step.
    m_heldMotor = Motor;
    RR->motorTorque = limitedMotor(Motor, *RR);
    RL->motorTorque = limitedMotor(Motor, *RL);
    // Releases the torque drifting() put on these wheels; nothing else in this class clears it.
    RR->brakeTorque = 0.0f;
    RL->brakeTorque = 0.0f;
}

float CarControl::limitedMotor(float motor, const platform::WheelCollider& wheel) const {
    if (motor >= 0.0f) return motor;
    // The floor keeps the division below from dividing by zero when the field is set to 0.
    const float band = std::max(reverseLimiterBand, 0.1f);
    // Neither the car nor the wheel's rim gets past the limit backwards: a wheel spun up in reverse loses its
    // sideways grip, and a reversing car with the wheel turned would swing round.
    const float rimKmh = wheel.angularVelocity() * wheel.radius * 3.6f;
    // The faster of the two backward speeds counts; if both are forward the result is negative and
    // the torque stays whole.
    const float back = std::max(-m_forwardKmh, -rimKmh);
    // With a limit of 40 and a band of 4, 36 km/h or less passes all the torque, 38 half and 40
    // none.
    return motor * platform::clamp01((reverseSpeedLimit - back) / band);
}

void CarControl::Wheel() {
    placeWheel(*this, FL, wheelFL, "CarControl.FL / wheelFL");
    placeWheel(*this, FR, wheelFR, "CarControl.FR / wheelFR");
    placeWheel(*this, RR, wheelRR, "CarControl.RR / wheelRR");
    placeWheel(*this, RL, wheelRL, "CarControl.RL / wheelRL");
}

void CarControl::describe(platform::Describer<CarControl>& d) {
    d.field("centerOfMass", &CarControl::centerOfMass);
    d.field("FL", &CarControl::FL)
        .field("FR", &CarControl::FR)
        .field("RR", &CarControl::RR)
        .field("RL", &CarControl::RL);
    d.field("wheelFL", &CarControl::wheelFL).field("wheelFR", &CarControl::wheelFR);
    d.field("wheelRR", &CarControl::wheelRR).field("wheelRL", &CarControl::wheelRL);
    d.field("maxSpeed", &CarControl::maxSpeed).field("maxSpeedRotation", &CarControl::maxSpeedRotation);
    d.field("reverseSpeedLimit", &CarControl::reverseSpeedLimit)
        .field("reverseLimiterBand", &CarControl::reverseLimiterBand);
    d.field("speed", &CarControl::speed).field("Motor", &CarControl::Motor);
    d.field("brakeTorque", &CarControl::brakeTorque).field("Rotation", &CarControl::Rotation);
    d.field("rb", &CarControl::rb).field("cam1", &CarControl::cam1).field("cam2", &CarControl::cam2);
    d.field("cam3", &CarControl::cam3);
    d.field("RRside", &CarControl::RRside).field("RLside", &CarControl::RLside);
    // One value shared by all controllers, so it is registered by its address and not as a member.
    d.staticField("sidewaysBack", &sidewaysBack);
}

}  // namespace game
