#include "platform/sql/RegisterUrl.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

TEST(RegisterUrlTest, ReadsEveryFormAStationIsGiven)
{
    const auto tcp = parseRegisterUrl("postgresql://factory:s%40cret@db.local:6543/production");
    ASSERT_TRUE(tcp.ok()) << tcp.error();
    EXPECT_EQ(tcp->engine, RegisterEngine::PostgreSQL);
    EXPECT_EQ(tcp->user, "factory");
    EXPECT_EQ(tcp->password, "s@cret");
    EXPECT_EQ(tcp->host, "db.local");
    EXPECT_EQ(tcp->port, 6543);
    EXPECT_EQ(tcp->database, "production");
    EXPECT_EQ(tcp->where(), "the PostgreSQL database \"production\" on db.local:6543 as factory");

    const auto socket
        = parseRegisterUrl("postgres://orvane@/orvane?host=/run/pg%20x&sslmode=disable");
    ASSERT_TRUE(socket.ok()) << socket.error();
    EXPECT_EQ(socket->host, "/run/pg x");
    EXPECT_EQ(socket->port, 0);
    EXPECT_EQ(socket->sslMode, "disable");

    const auto ipv6 = parseRegisterUrl("postgresql://[::1]:5433/p?connect_timeout=2");
    ASSERT_TRUE(ipv6.ok()) << ipv6.error();
    EXPECT_EQ(ipv6->host, "::1");
    EXPECT_EQ(ipv6->port, 5433);
    EXPECT_EQ(ipv6->user, "");
    EXPECT_EQ(ipv6->connectTimeoutSeconds, 2);

    for (const char *url :
         {"sqlite:/var/lib/orvane/p.sqlite", "sqlite:///var/lib/orvane/p.sqlite"}) {
        const auto file = parseRegisterUrl(url);
        ASSERT_TRUE(file.ok()) << file.error();
        EXPECT_EQ(file->engine, RegisterEngine::SQLite);
        EXPECT_EQ(file->path, "/var/lib/orvane/p.sqlite");
    }
}

TEST(RegisterUrlTest, RefusesWhatItCannotRead)
{
    for (const char *url : {"",
                            "/home/x/p.sqlite",
                            "postgresql://h",
                            "postgresql://h/",
                            "postgresql://u@h:0/d",
                            "postgresql://u@h:54x/d",
                            "postgresql://[::1/d",
                            "postgresql://[::1]x/d",
                            "postgresql://u%4@h/d",
                            "postgresql://h/d?host=",
                            "postgresql://h/d?port=1&x=2",
                            "postgresql://h/d?connect_timeout=0"}) {
        const auto parsed = parseRegisterUrl(url);
        EXPECT_FALSE(parsed.ok()) << url;
        EXPECT_NE(parsed.error().find("sqlite:/path/to/file"), std::string::npos) << parsed.error();
    }
}

} // namespace
} // namespace orvane::test
