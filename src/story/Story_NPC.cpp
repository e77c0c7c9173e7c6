/*
 * Turns a person by the sign of the x scale: LookAtPlayer saves the whole scale before overwriting
 * x, and LookNormal puts it back.
 */
#include "story/Story_NPC.h"

void Story_NPC::Awake() {
  if (!MyTransform) MyTransform = gameObject();
  normalLook = MyTransform->transform.localScale;
}

void Story_NPC::LookAtPlayer(float x) {
  if (!MyTransform) MyTransform = gameObject();
  eng::Transform& t = MyTransform->transform;
  normalLook = t.localScale;
  t.localScale.x = x > MyTransform->position().x ? Normal : -Normal;
}

void Story_NPC::LookNormal() {
  if (!MyTransform) return;
  MyTransform->transform.localScale = normalLook;
}
