/*
 * Turns failure codes into the operator's messages: known codes get a fixed sentence, others a
 * general one that carries the number.
 */
#include "Client/Login/LoginTexts.h"

#include <cstdio>

std::string CreateServerFailureText(long code) {
    char text[128];
    // The formats use %d, which takes an int, while long may be wider.
    const int value = static_cast<int>(code);
    if (code == -3)
        std::snprintf(text, sizeof(text), "[%d]内存分配失败，请检查是否有足够的内存空间!", value);
    else if (code == -1400 || code == -1401)
        std::snprintf(text, sizeof(text), "[%d]网络繁忙，请稍后重试...", value);
    else
        std::snprintf(text, sizeof(text), "[%d]发生未知异常，请稍后重试!", value);
    return text;
}

std::string LoginFailureText(long code) {
    // Only codes without a sentence of their own leave the switch.
    switch (code) {
        case -1104: return "登录超时，请检查服务IP、端口...";
        case -1102: return "登录失败，用户名错误！";
        case -1103: return "登录失败，密码错误！";
        case -1100: return "登录失败，本机IP被限制登录！";
        case -1108: return "登录失败，用户被强制下线！";
        default: break;
    }
    char text[128];
    std::snprintf(text, sizeof(text), "登录失败,请检查服务IP、端口...(错误码=%d)!",
                  static_cast<int>(code));
    return text;
}
