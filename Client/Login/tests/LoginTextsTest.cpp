/*
 * Pins the exact user-facing text that each listed login and create-server result code maps to.
 */
#include <gtest/gtest.h>

#include "Client/Login/LoginTexts.h"

namespace login_texts_test {

TEST(LoginTexts, EachLoginCodeHasItsText) {
    struct Case {
        long code;
        const char* text;
    };
    // Codes -5 and -1 share one general sentence with the code filled in, while the first five
    // have wording of their own.
    const Case cases[] = {
        {-1104, "登录超时，请检查服务IP、端口..."},
        {-1102, "登录失败，用户名错误！"},
        {-1103, "登录失败，密码错误！"},
        {-1100, "登录失败，本机IP被限制登录！"},
        {-1108, "登录失败，用户被强制下线！"},
        {-5, "登录失败,请检查服务IP、端口...(错误码=-5)!"},
        {-1, "登录失败,请检查服务IP、端口...(错误码=-1)!"},
    };
    // Streaming the code into the assertion shows which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(LoginFailureText(c.code), c.text) << c.code;
}

TEST(LoginTexts, EachCreateServerCodeHasItsText) {
    EXPECT_EQ(CreateServerFailureText(-3), "[-3]内存分配失败，请检查是否有足够的内存空间!");
    EXPECT_EQ(CreateServerFailureText(-1400), "[-1400]网络繁忙，请稍后重试...");
    EXPECT_EQ(CreateServerFailureText(-1401), "[-1401]网络繁忙，请稍后重试...");
    EXPECT_EQ(CreateServerFailureText(-5), "[-5]发生未知异常，请稍后重试!");
}

}  // namespace login_texts_test
