#pragma once
// Just enough of the Java native interface for the Android bridge to compile on the desktop, where
// it is checked and never linked: the real header's types and the calls the bridge makes, with
// the same signatures and no definitions.
#include <cstdint>

using jint = int32_t;
using jlong = int64_t;
using jboolean = uint8_t;
using jsize = jint;

class _jobject {};
class _jclass : public _jobject {};
class _jstring : public _jobject {};
class _jarray : public _jobject {};
class _jobjectArray : public _jarray {};
using jobject = _jobject*;
using jclass = _jclass*;
using jstring = _jstring*;
using jobjectArray = _jobjectArray*;

struct _jmethodID;
using jmethodID = _jmethodID*;

struct _JNIEnv {
  jobject NewGlobalRef(jobject obj);
  void DeleteGlobalRef(jobject globalRef);
  void DeleteLocalRef(jobject localRef);
  jclass GetObjectClass(jobject obj);
  jclass FindClass(const char* name);
  jmethodID GetMethodID(jclass clazz, const char* name, const char* sig);
  void ExceptionClear();
  jstring NewStringUTF(const char* bytes);
  const char* GetStringUTFChars(jstring string, jboolean* isCopy);
  void ReleaseStringUTFChars(jstring string, const char* utf);
  jobjectArray NewObjectArray(jsize length, jclass elementClass, jobject initialElement);
  void SetObjectArrayElement(jobjectArray array, jsize index, jobject value);
  jobject NewObject(jclass clazz, jmethodID methodID, ...);
  void CallVoidMethod(jobject obj, jmethodID methodID, ...);
  jobject CallObjectMethod(jobject obj, jmethodID methodID, ...);
  jint CallIntMethod(jobject obj, jmethodID methodID, ...);
  jlong CallLongMethod(jobject obj, jmethodID methodID, ...);
  jboolean CallBooleanMethod(jobject obj, jmethodID methodID, ...);
};
using JNIEnv = _JNIEnv;
