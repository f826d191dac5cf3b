/*
 * Exposes each UI text as a constant QML property whose getter returns the Chinese or English
 * literal for the language chosen at construction. The language never changes after the
 * constructor, which is why every property is CONSTANT and has no notify signal, so QML reads each
 * one once. Each getter goes through pick, so adding a text takes a getter plus a matching
 * Q_PROPERTY line.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The texts that exist in Chinese and English. The app fixes its locale to
// zh; en is complete for a build that switches it.
class AppLocalizations : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString login READ login CONSTANT)
    Q_PROPERTY(QString brandName READ brandName CONSTANT)
    Q_PROPERTY(QString account READ account CONSTANT)
    Q_PROPERTY(QString accountHint READ accountHint CONSTANT)
    Q_PROPERTY(QString password READ password CONSTANT)
    Q_PROPERTY(QString forgotPassword READ forgotPassword CONSTANT)
    Q_PROPERTY(QString noAccount READ noAccount CONSTANT)
    Q_PROPERTY(QString register READ registerText CONSTANT)
    Q_PROPERTY(QString enterAccount READ enterAccount CONSTANT)
    Q_PROPERTY(QString enterPassword READ enterPassword CONSTANT)
    Q_PROPERTY(QString navHome READ navHome CONSTANT)
    Q_PROPERTY(QString navLearn READ navLearn CONSTANT)
    Q_PROPERTY(QString navMe READ navMe CONSTANT)
    Q_PROPERTY(QString settings READ settings CONSTANT)
    Q_PROPERTY(QString latestArticles READ latestArticles CONSTANT)
    Q_PROPERTY(QString seeAll READ seeAll CONSTANT)
    Q_PROPERTY(QString recommendedQSets READ recommendedQSets CONSTANT)
    Q_PROPERTY(QString userSummary READ userSummary CONSTANT)
    Q_PROPERTY(QString resumeLearning READ resumeLearning CONSTANT)
    Q_PROPERTY(QString dayStreak READ dayStreak CONSTANT)
    Q_PROPERTY(QString solvedToday READ solvedToday CONSTANT)
    Q_PROPERTY(QString loadFailed READ loadFailed CONSTANT)
    Q_PROPERTY(QString retry READ retry CONSTANT)
public:
    enum class Language { Zh, En };

    // The default comes from fixedLanguage, so the singleton built without arguments gets Zh.
    explicit AppLocalizations(Language language = fixedLanguage(), QObject *parent = nullptr);

    // The app's locale is fixed to zh.
    static Language fixedLanguage() { return Language::Zh; }

    // Readable from C++ only; it is not exposed as a QML property.
    Language language() const { return m_language; }
    QString login() const { return pick("登录", "Login"); }
    QString brandName() const { return pick("Morvane", "Morvane Tech"); }
    QString account() const { return pick("账号", "Account"); }
    QString accountHint() const { return pick("邮箱 / 手机号 / 用户名", "Email / Phone / Username"); }
    QString password() const { return pick("密码", "Password"); }
    QString forgotPassword() const { return pick("忘记密码？", "Forgot password?"); }
    QString noAccount() const { return pick("没有账号？", "Don't have an account?"); }
    // Named registerText because register is a C++ keyword; the QML property is still called
    // register.
    QString registerText() const { return pick("注册", "Register"); }
    QString enterAccount() const { return pick("请输入账号", "Please enter your account"); }
    QString enterPassword() const { return pick("请输入密码", "Please enter your password"); }
    QString navHome() const { return pick("首页", "Home"); }
    QString navLearn() const { return pick("学习", "Learn"); }
    QString navMe() const { return pick("我的", "Me"); }
    QString settings() const { return pick("设置", "Settings"); }
    QString latestArticles() const { return pick("最新文章", "Latest Articles"); }
    QString seeAll() const { return pick("查看全部", "See All"); }
    QString recommendedQSets() const { return pick("推荐题集", "Recommended QSets"); }
    QString userSummary() const { return pick("用户概览", "User Summary"); }
    QString resumeLearning() const { return pick("继续学习", "Resume Learning"); }
    QString dayStreak() const { return pick("连续学习", "Day Streak"); }
    QString solvedToday() const { return pick("今日完成", "Solved Today"); }
    QString loadFailed() const { return pick("加载数据失败", "Failed to load data"); }
    QString retry() const { return pick("重试", "Retry"); }

private:
    // Chooses between the two pointers first and decodes only the chosen one from UTF-8, so the
    // Chinese literals depend on the source being compiled as UTF-8 for their bytes to decode
    // correctly.
    QString pick(const char *zh, const char *en) const
    {
        return QString::fromUtf8(m_language == Language::Zh ? zh : en);
    }

    // Set once in the constructor and never changed afterwards, which keeps the CONSTANT
    // properties truthful.
    Language m_language;
};

} // namespace morvane
